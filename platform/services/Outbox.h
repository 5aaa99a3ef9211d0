#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace arena {

// Where the local analytics services put what would leave the device: one
// JSON line per event, appended to <data dir>/outbox/<service>.jsonl. Nothing
// is ever sent anywhere; the files let the player (and tests) see exactly
// what the consent switches allowed.
class Outbox {
public:
    // Appends one event for a service; failures are logged, never thrown.
    static void Append(const std::string& service, const nlohmann::json& event);
    // The file of one service.
    static std::string PathOf(const std::string& service);
};

}  // namespace arena
