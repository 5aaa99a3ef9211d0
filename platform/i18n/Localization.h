#pragma once

#include <string>
#include <string_view>

namespace arena {

// The texts of the game's term keys in the player's language, with English as
// the fallback. Tables are flat JSON objects, term -> text, in
// <assets>/i18n/<language>.json. Before the first load every term shows its key.
class Localization {
public:
    // Loads English and then the given language from <assetsDir>/i18n/. A missing
    // or broken language file logs one line and leaves English current.
    // Returns true when the requested language is now current.
    static bool Load(const std::string& assetsDir, const std::string& language);

    // Same as Load for a table already in memory ("en" replaces the fallback table).
    // A broken text logs one line and leaves English current. Returns true on success.
    static bool LoadFromText(const std::string& language, const std::string& json);

    // The text of a term in the current language, else in English, else the key
    // itself. Each missing term is logged once, as "missing term <key>".
    static std::string Get(std::string_view term);

    // The language code the device asks for, from LC_ALL, LC_MESSAGES or LANG
    // ("de_DE.UTF-8" -> "de"); "en" when unset, "C" or "POSIX".
    static std::string SystemLanguage();

    // The language code of one locale name, by the same rules as SystemLanguage.
    static std::string LanguageOfLocale(std::string_view locale);

    // The code of the language currently shown ("en" until another one loads).
    static const std::string& Language();
};

}  // namespace arena
