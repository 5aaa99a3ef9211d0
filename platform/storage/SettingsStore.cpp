#include "platform/storage/SettingsStore.h"

#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Notices.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SafeFile.h"

namespace arena {
namespace {

using IntTable = std::map<std::string, int32_t, std::less<>>;
using TextTable = std::map<std::string, std::string, std::less<>>;

// The store holds a few dozen short entries; a file far larger than that is not ours.
constexpr size_t kMaxFileBytes = 1024 * 1024;

struct Contents {
    IntTable ints;
    TextTable texts;
};

struct State {
    bool open = false;
    std::string path;  // empty: detached, changes stay in memory
    bool blocked = false;  // detached because the file there could not be read: changes are lost
    Contents contents;
};

// A run's store: it opens on first use and is forgotten with its runtime (every change is on
// disk already), so the next runtime reads the file afresh.
State& S() { return Runtime::CurrentState().Get<State>(); }

// Keys from a damaged file can be anything; keep log lines short and printable.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 40)) {
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    }
    return key.size() > 40 ? out + "..." : out;
}

bool ParseInts(const nlohmann::json& node, IntTable& ints, std::string& reason) {
    if (!node.is_object()) {
        reason = "\"ints\" is not an object";
        return false;
    }
    for (const auto& [key, value] : node.items()) {
        if (!value.is_number_integer()) {
            reason = "the int " + Printable(key) + " is not an integer";
            return false;
        }
        if (value.is_number_unsigned() ? value.get<uint64_t>() > INT32_MAX
                                       : (value.get<int64_t>() < INT32_MIN ||
                                          value.get<int64_t>() > INT32_MAX)) {
            reason = "the int " + Printable(key) + " is out of the 32-bit range";
            return false;
        }
        ints.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
    }
    return true;
}

bool ParseTexts(const nlohmann::json& node, const IntTable& ints, TextTable& texts,
                std::string& reason) {
    if (!node.is_object()) {
        reason = "\"texts\" is not an object";
        return false;
    }
    for (const auto& [key, value] : node.items()) {
        if (!value.is_string()) {
            reason = "the text " + Printable(key) + " is not a text";
            return false;
        }
        if (ints.find(key) != ints.end()) {
            reason = "the key " + Printable(key) + " is both an int and a text";
            return false;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return true;
}

// The file is {"ints": {key: int, ...}, "texts": {key: text, ...}}; both members
// are optional, nothing else is allowed.
bool Parse(const std::string& text, Contents& out, std::string& reason) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    Contents parsed;
    for (const auto& [member, node] : doc.items()) {
        if (member != "ints" && member != "texts") {
            reason = "unknown member " + Printable(member);
            return false;
        }
    }
    if (doc.contains("ints") && !ParseInts(doc.at("ints"), parsed.ints, reason)) {
        return false;
    }
    if (doc.contains("texts") && !ParseTexts(doc.at("texts"), parsed.ints, parsed.texts, reason)) {
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string Serialize(const Contents& contents) {
    nlohmann::json doc = {{"ints", nlohmann::json::object()}, {"texts", nlohmann::json::object()}};
    for (const auto& [key, value] : contents.ints) {
        doc["ints"][key] = value;
    }
    for (const auto& [key, value] : contents.texts) {
        doc["texts"][key] = value;
    }
    // Invalid UTF-8 handed to SetString is written with replacement characters
    // rather than throwing: the store must stay writable whatever it is given.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Persist() {
    const State& s = S();
    if (s.path.empty()) {
        if (s.blocked) {
            Notices::Post("notice.saveFailed");  // the player's change will not outlast the run
        }
        return;
    }
    const std::string text = Serialize(s.contents);
    // WriteAtomic logs its own failure; the value stays in memory for this run, and the
    // player is told once that their settings are not being kept.
    if (!SafeFile::WriteAtomic(s.path, std::vector<uint8_t>(text.begin(), text.end()))) {
        Notices::Post("notice.saveFailed");
    }
}

State& Opened() {
    State& s = S();
    if (!s.open) {
        SettingsStore::Open(DataDirectory::File("settings.json"));
    }
    return s;
}

}  // namespace

bool SettingsStore::Open(const std::string& path) {
    State& s = S();
    s.open = true;
    s.blocked = false;
    s.path = path;
    s.contents = Contents{};
    std::string text;
    const RegularFile::Result read = RegularFile::ReadText(path, text, kMaxFileBytes);
    std::string reason = read.reason;
    switch (read.outcome) {
        case RegularFile::Outcome::Missing:
            return true;  // first launch: nothing stored yet
        case RegularFile::Outcome::NotAFile:
        case RegularFile::Outcome::Failed:
            // Whatever sits there is not ours to replace: this run keeps its settings in memory.
            Log::Line("SETTINGS " + path + " " + reason +
                      "; the settings hold for this run only and are not saved");
            s.path.clear();
            s.blocked = true;
            return false;
        case RegularFile::Outcome::TooLarge:
            break;
        case RegularFile::Outcome::Read:
            if (Parse(text, s.contents, reason)) {
                return true;
            }
            break;
    }
    Log::Line("SETTINGS " + path + " is damaged (" + reason + "), starting empty; kept as " +
              path + ".corrupt");
    s.contents = Contents{};
    SafeFile::KeepAsCorrupt(path);
    return false;
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) {
    const IntTable& ints = Opened().contents.ints;
    const auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

int32_t SettingsStore::GetCount(const std::string& key) {
    const int32_t stored = GetInt(key, 0);
    if (stored >= 0) {
        return stored;
    }
    Log::Line("SETTINGS the stored " + Printable(key) + " " + std::to_string(stored) +
              " is below 0, using 0");
    SetInt(key, 0);
    return 0;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
    Contents& c = Opened().contents;
    const auto it = c.ints.find(key);
    if (it != c.ints.end() && it->second == value) {
        return;  // unchanged: spare the disk a rewrite
    }
    c.texts.erase(key);
    c.ints[key] = value;
    Persist();
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    const TextTable& texts = Opened().contents.texts;
    const auto it = texts.find(key);
    return it == texts.end() ? defaultValue : it->second;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Contents& c = Opened().contents;
    const auto it = c.texts.find(key);
    if (it != c.texts.end() && it->second == value) {
        return;
    }
    c.ints.erase(key);
    c.texts[key] = value;
    Persist();
}

bool SettingsStore::HasKey(const std::string& key) {
    const Contents& c = Opened().contents;
    return c.ints.find(key) != c.ints.end() || c.texts.find(key) != c.texts.end();
}

void SettingsStore::DeleteKey(const std::string& key) {
    Contents& c = Opened().contents;
    if (c.ints.erase(key) + c.texts.erase(key) > 0) {
        Persist();
    }
}

void SettingsStore::DeleteAll() {
    Opened().contents = Contents{};
    Persist();
}

bool SettingsStore::LoadFromText(const std::string& text) {
    State& s = S();
    s.open = true;
    s.blocked = false;
    s.path.clear();
    s.contents = Contents{};
    std::string reason;
    if (Parse(text, s.contents, reason)) {
        return true;
    }
    Log::Line("SETTINGS text is damaged (" + reason + "), starting empty");
    s.contents = Contents{};
    return false;
}

std::string SettingsStore::ToText() { return Serialize(Opened().contents); }

const std::string& SettingsStore::Path() { return S().path; }

}  // namespace arena
