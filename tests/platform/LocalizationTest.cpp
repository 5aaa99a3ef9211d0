/*
 * Checks how terms become texts: Load reads the tables in the i18n folder, and Get answers from
 * the current language, then from English, then with the term itself. The fixture writes small
 * tables into a temporary folder and holds a Runtime, which owns whatever a test loads. Failures
 * are judged by the result of Load together with the number and wording of the log lines. The last
 * test works on the tables the game ships instead, comparing the languages with each other and
 * with the terms the game asks for.
 */
#include "platform/i18n/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "i18n");
        // Only menu.play has an English text that differs from its key, so it is the term that can
        // show English being used as the fallback.
        Write("en", R"({"Best": "Best", "menu.play": "Play", "Gold": "Gold"})");
    }
    void Write(const std::string& language, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a test calls Load. Binary mode keeps the bytes as given, including the
        // invalid UTF-8 used below.
        std::ofstream(dir_ / "i18n" / (language + ".json"), std::ios::binary) << text;
    }
    std::string Dir() const { return dir_.string(); }

    // The order of these members matters: dir_ is initialised from folder_, and run_ comes last so
    // that it ends before the folder goes.
    const test::TempDir folder_;
    const fs::path dir_ = folder_.Path();
    Runtime run_;  // the tables a test loads end with its run
};

TEST_F(LocalizationTest, CurrentLanguageThenEnglishThenTheKey) {
    Write("de", R"({"Best": "Rekord", "Gold": "Gold"})");
    ASSERT_TRUE(Localization::Load(Dir(), "de"));
    EXPECT_EQ(Localization::Language(), "de");
    EXPECT_EQ(Localization::Get("Best"), "Rekord");
    EXPECT_EQ(Localization::Get("menu.play"), "Play");  // not translated yet
    EXPECT_EQ(Localization::Get("no.such.term"), "no.such.term");

    // Loading English after German must take the German table away, or Best would still read
    // Rekord.
    ASSERT_TRUE(Localization::Load(Dir(), "en"));
    EXPECT_EQ(Localization::Language(), "en");
    EXPECT_EQ(Localization::Get("Best"), "Best");
}

TEST_F(LocalizationTest, MissingOrBrokenLanguageFileLogsOneLineAndKeepsEnglish) {
    struct Case {
        const char* name;
        const char* language;
        const char* file;  // nullptr: no file at all
    };
    // The cases share one run, so each Load must also cope with what the one before left. The
    // entries without a file use codes for which no table is ever written, and the last would lead
    // out of the i18n folder if it were joined to the path.
    const Case cases[] = {
        {"missing file", "fr", nullptr},
        {"not JSON", "de", "Rekord!"},
        {"truncated", "de", R"({"Best": "Rek)"},
        {"array", "de", R"(["Best", "Rekord"])"},
        {"bare text", "de", R"("Rekord")"},
        {"empty file", "de", ""},
        {"invalid UTF-8", "de", "{\"Best\": \"\xff\xfe\"}"},
        {"path in the code", "../../etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        if (c.file != nullptr) {
            Write(c.language, c.file);
        }
        // The log goes on counting across cases, so the difference is what tells how many lines
        // this one Load wrote.
        const int before = Log::LineCount();
        EXPECT_FALSE(Localization::Load(Dir(), c.language)) << c.name;
        EXPECT_EQ(Log::LineCount() - before, 1) << c.name << ": " << Log::LastLine();
        EXPECT_EQ(Localization::Language(), "en") << c.name;
        EXPECT_EQ(Localization::Get("Best"), "Best") << c.name;
    }
}

// With English itself broken nothing stands behind the terms: the line must not promise English.
TEST_F(LocalizationTest, ABrokenEnglishTableSaysTheKeysShow) {
    Write("en", R"({"Best": "Be)");
    // English fails once as the language asked for and once as the fallback behind a German table
    // that is broken too; both must give the same kind of line.
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        Write("de", "not JSON");
        EXPECT_FALSE(Localization::Load(Dir(), language));
        EXPECT_EQ(Log::LastLine().find("using English"), std::string::npos) << Log::LastLine();
        EXPECT_NE(Log::LastLine().find("showing the term keys"), std::string::npos) << Log::LastLine();
        // The key and the usual English text are the same word here, so it is the log checks above
        // that tell the two situations apart.
        EXPECT_EQ(Localization::Get("Best"), "Best");
    }
}

TEST_F(LocalizationTest, EntriesThatAreNotTextsAreSkippedWithOneLine) {
    const int before = Log::LineCount();
    // Two of the three entries are not texts, yet the load succeeds, one line covers both, and the
    // good entry stays usable.
    ASSERT_TRUE(Localization::LoadFromText("de", R"({"Best": 5, "Gold": {"x": 1}, "menu.play": "Los"})"));
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_EQ(Localization::Get("menu.play"), "Los");
}

TEST_F(LocalizationTest, MissingTermShowsItsKeyAndIsLoggedOnce) {
    ASSERT_TRUE(Localization::Load(Dir(), "en"));
    const int before = Log::LineCount();
    EXPECT_EQ(Localization::Get("tips7"), "tips7");
    EXPECT_EQ(Log::LastLine(), "missing term tips7");
    EXPECT_EQ(Localization::Get("tips7"), "tips7");
    EXPECT_EQ(Localization::Get("Gold"), "Gold");
    // Three lookups, one line: the first miss is logged, its repeat is not, and Gold is found.
    EXPECT_EQ(Log::LineCount() - before, 1);
}

TEST_F(LocalizationTest, LanguageComesFromTheLocaleVariablesInOrder) {
    // The language is the part before the first underscore, dot or @, put in lower case: DE_de
    // gives de. Two or three letters are accepted, as fil shows. C, POSIX and anything of another
    // shape, such as d3 with its digit or the six letters of german, give en.
    const std::pair<const char*, const char*> locales[] = {
        {"de_DE.UTF-8", "de"}, {"fr_FR", "fr"},  {"en_GB.UTF-8", "en"}, {"pt_BR@latin", "pt"},
        {"sr@latin", "sr"},    {"DE_de", "de"},  {"fil_PH", "fil"},     {"C", "en"},
        {"C.UTF-8", "en"},     {"POSIX", "en"},  {"", "en"},            {"../x", "en"},
        {"d3_DE", "en"},       {"german", "en"},
    };
    for (const auto& [locale, language] : locales) {
        EXPECT_EQ(Localization::LanguageOfLocale(locale), language) << locale;
    }

    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // Kept beside the text because a variable set to nothing and one not set at all both save as
    // an empty string but must be restored differently.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        saved[i] = had[i] ? value : "";
    }
    // A nullptr stands for a variable that is not set, as opposed to one set to an empty text.
    struct Env {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // The first variable that counts decides alone: in the last row LC_ALL is C, which gives en,
    // and the German LANG behind it is not consulted.
    const Env envs[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
        {"", "de_AT.UTF-8", "fr_FR", "de"},  // an empty LC_ALL does not count
        {"es_ES", "de_AT", "fr_FR", "es"},
        {"C", nullptr, "de_DE", "en"},
    };
    for (const Env& e : envs) {
        // Must stay in the order of names above, as the two are paired by index.
        const char* values[] = {e.all, e.messages, e.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        // Expected rather than asserted, since an early return would skip the restoring loop
        // below.
        EXPECT_EQ(Localization::SystemLanguage(), e.expected)
            << (e.all ? e.all : "-") << " " << (e.messages ? e.messages : "-") << " "
            << (e.lang ? e.lang : "-");
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

nlohmann::json ReadShippedTable(const std::string& language) {
    std::ifstream in(test::AssetsDir() + "/i18n/" + language + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off a parse failure gives a discarded value, which is not an object.
    // A table that is absent or broken therefore fails the caller's is_object check instead of
    // throwing.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Every language must carry every term, so a text added for one screen cannot
// silently show English (or its key) in another language.
TEST(ShippedLocalizationTest, EveryLanguageHasTheSameTermsAndNoEmptyTexts) {
    Runtime run;
    const nlohmann::json english = ReadShippedTable("en");
    ASSERT_TRUE(english.is_object());
    std::set<std::string> englishKeys;
    for (const auto& [term, text] : english.items()) {
        englishKeys.insert(term);
        // The type is tested first because get would throw on an entry that is not a string.
        EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << "en " << term;
    }
    for (const char* language : {"de"}) {
        const nlohmann::json table = ReadShippedTable(language);
        ASSERT_TRUE(table.is_object()) << language;
        std::set<std::string> keys;
        for (const auto& [term, text] : table.items()) {
            keys.insert(term);
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty())
                << language << " " << term;
            // Extra terms are caught here and lacking ones in the loop below; together they make
            // the two key sets equal.
            EXPECT_TRUE(englishKeys.count(term) == 1) << language << " has extra term " << term;
        }
        for (const std::string& term : englishKeys) {
            EXPECT_TRUE(keys.count(term) == 1) << language << " lacks term " << term;
        }
    }

    // The terms the game looks up by name.
    std::vector<std::string> gameTerms = {
        "Bronze", "Silver", "Gold", "Diamond", "Platinum", "Master", "Last", "Best",
        "Preparing the room", "Adding opponents", "Launching the game", "tips0", "tips1",
        "tips2", "High", "Medium", "Medium Only", "On", "Off", "ON (30fps lock)", "Agreed",
        "Disabled"};
    for (int task = 1; task <= 20; ++task) {
        gameTerms.push_back("Skin" + std::to_string(task));
    }
    for (const std::string& term : gameTerms) {
        EXPECT_TRUE(englishKeys.count(term) == 1) << "en lacks term " << term;
    }

    // Skipped entries and missing terms are both logged, so no new line means the whole German
    // table was accepted and Silver was found in it.
    const int before = Log::LineCount();
    EXPECT_TRUE(Localization::Load(test::AssetsDir(), "de"));
    EXPECT_EQ(Localization::Get("Silver"), "Silber");
    EXPECT_EQ(Log::LineCount() - before, 0) << Log::LastLine();
}

}  // namespace
}  // namespace arena
