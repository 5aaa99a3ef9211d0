#include "platform/services/Outbox.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace arena {

std::string Outbox::PathOf(const std::string& service) { return DataDirectory::File("outbox/" + service + ".jsonl"); }

void Outbox::Append(const std::string& service, const nlohmann::json& event) {
    const std::string path = PathOf(service);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        Log::Line("OUTBOX cannot append to " + path);
        return;
    }
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

}  // namespace arena
