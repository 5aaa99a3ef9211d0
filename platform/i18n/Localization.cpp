#include "platform/i18n/Localization.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kEnglish = "en";
// A language table is a few kilobytes; anything this large is not one of ours.
constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

struct State {
    std::string language = std::string(kEnglish);
    Table english;
    Table current;                       // empty while English is current
    std::set<std::string, std::less<>> reported;  // terms already logged as missing
};

// A run's tables: a new runtime shows the term keys until it loads its language.
State& S() { return Runtime::CurrentState().Get<State>(); }

// Codes become file names, so only plain letters, digits, '-' and '_' pass.
bool IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 16) {
        return false;
    }
    for (char c : code) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

// Parses a flat object of texts. Entries whose value is not a text are skipped
// and counted; anything other than an object fails with a reason.
bool ParseTable(const std::string& json, Table& table, int& skipped, std::string& reason) {
    table.clear();
    skipped = 0;
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "not a JSON object of texts";
        return false;
    }
    for (const auto& [term, text] : doc.items()) {
        if (text.is_string()) {
            table.emplace(term, text.get<std::string>());
        } else {
            skipped++;
        }
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text, std::string& reason) {
    const RegularFile::Result read = RegularFile::ReadText(path, text, kMaxFileBytes);
    reason = read.reason;
    return read.Ok();
}

void UseEnglish() {
    State& s = S();
    s.language = std::string(kEnglish);
    s.current.clear();
}

// Installs a parsed table; logs one line when entries had to be skipped.
void Install(const std::string& language, Table&& table, int skipped, const std::string& origin) {
    State& s = S();
    if (skipped > 0) {
        Log::Line("i18n " + origin + ": " + std::to_string(skipped) +
                  " entries are not texts and were skipped");
    }
    s.reported.clear();
    if (language == kEnglish) {
        s.english = std::move(table);
        UseEnglish();
    } else {
        s.current = std::move(table);
        s.language = language;
    }
}

// What shows instead of a table that failed to load: English when that is there,
// else the term keys themselves (a broken English table has nothing behind it).
std::string Fallback(const std::string& language) {
    const bool english = language != kEnglish && !S().english.empty();
    return english ? "using English" : "showing the term keys";
}

bool LoadTable(const std::string& language, const std::string& json, const std::string& origin) {
    if (!IsLanguageCode(language)) {
        Log::Line("i18n language code \"" + language + "\" is not valid, " + Fallback(""));
        UseEnglish();
        return false;
    }
    Table table;
    int skipped = 0;
    std::string reason;
    if (!ParseTable(json, table, skipped, reason)) {
        Log::Line("i18n " + origin + " is " + reason + ", " + Fallback(language));
        if (language == kEnglish) {
            S().english.clear();
        }
        UseEnglish();
        return false;
    }
    Install(language, std::move(table), skipped, origin);
    return true;
}

bool LoadFile(const std::string& assetsDir, const std::string& language) {
    if (!IsLanguageCode(language)) {
        Log::Line("i18n language code \"" + language + "\" is not valid, " + Fallback(""));
        UseEnglish();
        return false;
    }
    const std::string path = assetsDir + "/i18n/" + language + ".json";
    std::string text;
    std::string reason;
    if (!ReadFile(path, text, reason)) {
        Log::Line("i18n " + path + " " + reason + ", " + Fallback(language));
        if (language == kEnglish) {
            S().english.clear();
        }
        UseEnglish();
        return false;
    }
    return LoadTable(language, text, path);
}

const std::string* Find(const Table& table, std::string_view term) {
    const auto it = table.find(term);
    return it == table.end() ? nullptr : &it->second;
}

void ReportOnce(std::string_view term, const std::string& line) {
    State& s = S();
    if (s.reported.find(term) == s.reported.end()) {
        s.reported.emplace(term);
        Log::Line(line);
    }
}

}  // namespace

bool Localization::Load(const std::string& assetsDir, const std::string& language) {
    const bool englishLoaded = LoadFile(assetsDir, std::string(kEnglish));
    if (language == kEnglish) {
        return englishLoaded;
    }
    return LoadFile(assetsDir, language);
}

bool Localization::LoadFromText(const std::string& language, const std::string& json) {
    return LoadTable(language, json, language + " table");
}

std::string Localization::Get(std::string_view term) {
    State& s = S();
    if (const std::string* text = Find(s.current, term); text != nullptr) {
        return *text;
    }
    if (const std::string* text = Find(s.english, term); text != nullptr) {
        if (s.language != kEnglish) {
            ReportOnce(term, "missing term " + std::string(term) + " in " + s.language +
                                 ", showing English");
        }
        return *text;
    }
    ReportOnce(term, "missing term " + std::string(term));
    return std::string(term);
}

std::string Localization::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return std::string(kEnglish);
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@-");
    const std::string_view code = locale.substr(0, end);
    if (code.size() < 2 || code.size() > 3) {
        return std::string(kEnglish);  // also "C", "POSIX" and empty names
    }
    std::string lower;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return std::string(kEnglish);
        }
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lower;
}

const std::string& Localization::Language() { return S().language; }

}  // namespace arena
