/*
 * Takes the settings store through storing values, ending the run and opening the same file again,
 * and through files it cannot use. The store is reached by static calls but its state belongs to
 * the current Runtime, so the fixture keeps that in an optional which Reopen replaces. Open
 * accepts a missing file as an empty store and returns false for damaged content or something that
 * is not a file, yet the store can be used after either. Log counts are compared around failures
 * to check that each is reported once.
 */
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/core/Notices.h"
#include "platform/core/Runtime.h"
#include "support/DataFolderScope.h"
#include "support/TempDir.h"

namespace arena {
namespace {

namespace fs = std::filesystem;

// Each test is a run of its own: the store it opens ends with its runtime.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The next start of the game: a new run that reads the file afresh.
    void Reopen() {
        // The old run ends before the new one begins, so what a test reads after Open comes from
        // the file and not from memory.
        run_.reset();
        run_.emplace();
        // A failed ASSERT here leaves only Reopen; the calling test carries on.
        ASSERT_TRUE(SettingsStore::Open(path_));
    }
    // Reads the raw bytes without going through the store. A missing file gives an empty string,
    // just like an empty file.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are initialised in the order they are declared, and the paths below are built from
    // the ones above them, so this order must stay.
    const test::TempDir folder_;
    const fs::path dir_ = folder_.Path();
    const std::string path_ = (dir_ / "settings.json").string();
    std::optional<Runtime> run_{std::in_place};  // made after the folder, so it ends first
};

TEST_F(SettingsStoreTest, ValuesSurviveReopening) {
    ASSERT_TRUE(SettingsStore::Open(path_));  // no file yet: an empty store
    EXPECT_FALSE(SettingsStore::HasKey("quality"));
    SettingsStore::SetInt("quality", 2);
    // Both ends of the 32-bit range must survive; one step beyond either counts as damage in the
    // test of damaged files.
    SettingsStore::SetInt("low", INT32_MIN);
    SettingsStore::SetInt("high", INT32_MAX);
    SettingsStore::SetString("dayLast", "-8584986931811246080");
    // Mixes a two-byte UTF-8 character with quotes, a newline and a tab, which JSON has to escape.
    SettingsStore::SetString("note", "J\xc3\xb6rg says \"hi\"\n\ttab");
    SettingsStore::SetString("empty", "");

    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("quality"), 2);
    EXPECT_EQ(SettingsStore::GetInt("low"), INT32_MIN);
    EXPECT_EQ(SettingsStore::GetInt("high"), INT32_MAX);
    EXPECT_EQ(SettingsStore::GetString("dayLast"), "-8584986931811246080");
    EXPECT_EQ(SettingsStore::GetString("note"), "J\xc3\xb6rg says \"hi\"\n\ttab");
    EXPECT_TRUE(SettingsStore::HasKey("empty"));
    // A stored empty text is still a value, so the default is not used.
    EXPECT_EQ(SettingsStore::GetString("empty", "default"), "");
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(SettingsStoreTest, HasAndDeleteReachTheFile) {
    ASSERT_TRUE(SettingsStore::Open(path_));
    SettingsStore::SetInt("wins", 3);
    SettingsStore::SetString("dayLast", "-1");
    SettingsStore::DeleteKey("wins");
    // Deleting an unknown key must do no harm to the others.
    SettingsStore::DeleteKey("never stored");
    EXPECT_FALSE(SettingsStore::HasKey("wins"));
    EXPECT_EQ(SettingsStore::GetInt("wins", -5), -5);

    Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("wins"));
    EXPECT_TRUE(SettingsStore::HasKey("dayLast"));

    SettingsStore::DeleteAll();
    Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("dayLast"));
}

TEST_F(SettingsStoreTest, IntsAndTextsAreKeptApart) {
    ASSERT_TRUE(SettingsStore::Open(path_));
    SettingsStore::SetString("snd", "1");
    // The text "1" is not converted: asking for an int gives the default 7, as if the key were
    // missing.
    EXPECT_EQ(SettingsStore::GetInt("snd", 7), 7);
    EXPECT_EQ(SettingsStore::GetString("snd"), "1");

    SettingsStore::SetInt("snd", 1);  // one value per key: the int replaces the text
    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("snd", 7), 1);
    EXPECT_EQ(SettingsStore::GetString("snd", "none"), "none");
    EXPECT_EQ(SettingsStore::GetInt("missing"), 0);
    EXPECT_EQ(SettingsStore::GetString("missing"), "");
}

TEST_F(SettingsStoreTest, DamagedFileGivesAnEmptyStoreAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string file;
    };
    // Several cases hold a good "quality" beside the bad part, because one bad entry must reject
    // the whole file. 2147483648 is one above INT32_MAX, -2147483649 one below INT32_MIN, and
    // 1e400 is beyond the range of a double. The garbage case passes its length of 11 because the
    // string contains zero bytes, where it would otherwise be cut off.
    const Case cases[] = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        {"empty file", ""},
        {"truncated JSON", R"({"ints": {"quality": 2, "snd": )"},
        {"array instead of object", R"([{"ints": {"quality": 2}}])"},
        {"int above 32 bits", R"({"ints": {"quality": 2, "wins": 2147483648}})"},
        {"int below 32 bits", R"({"ints": {"quality": 2, "wins": -2147483649}})"},
        {"huge number", R"({"ints": {"quality": 2, "wins": 1e400}})"},
        {"fraction as int", R"({"ints": {"quality": 2.5}})"},
        {"text among ints", R"({"ints": {"quality": "2"}})"},
        {"int among texts", R"({"ints": {"quality": 2}, "texts": {"dayLast": 5}})"},
        {"ints not an object", R"({"ints": [2]})"},
        {"unknown member", R"({"ints": {"quality": 2}, "prefs": {}})"},
        {"key of both types", R"({"ints": {"quality": 2}, "texts": {"quality": "2"}})"},
    };
    for (const Case& c : cases) {
        // Otherwise the check of the copy could find the one left by the previous case.
        fs::remove(path_ + ".corrupt");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // Open reads it.
        std::ofstream(path_, std::ios::binary) << c.file;
        const int before = Log::LineCount();

        EXPECT_FALSE(SettingsStore::Open(path_)) << c.name;
        EXPECT_EQ(Log::LineCount() - before, 1) << c.name << ": " << Log::LastLine();
        // From the second case on, the store held quality = 1 just before this Open, so this also
        // shows that a failed Open drops the values in memory.
        EXPECT_FALSE(SettingsStore::HasKey("quality")) << c.name;
        EXPECT_EQ(Read(path_ + ".corrupt"), c.file) << c.name;
        EXPECT_FALSE(fs::exists(path_)) << c.name;

        // The store goes on working and writes a sound file again.
        SettingsStore::SetInt("quality", 1);
        // Reopen expects Open to succeed, which proves that the file just written is valid.
        Reopen();
        EXPECT_EQ(SettingsStore::GetInt("quality"), 1) << c.name;
    }
}

// A folder or a pipe where the store belongs is not ours: it is neither waited on (a pipe
// opened for reading blocks until someone writes), nor moved aside, nor replaced.
TEST_F(SettingsStoreTest, SomethingNotAFileInItsPlaceIsLeftAloneAndTheRunKeepsItsSettings) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        fs::remove_all(path_);
        if (pipe) {
            ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
        } else {
            // The inner folder is there to show, at the end, that the outer one was neither
            // emptied nor recreated.
            fs::create_directories(path_ + "/inside");
        }
        Runtime run;  // a fresh run: the notice is posted in this one
        const int before = Log::LineCount();
        EXPECT_FALSE(SettingsStore::Open(path_));
        EXPECT_EQ(Log::LineCount() - before, 1);
        EXPECT_NE(Log::LastLine().find(path_ + (pipe ? " is a pipe" : " is a folder")), std::string::npos)
            << Log::LastLine();

        SettingsStore::SetInt("quality", 1);
        EXPECT_EQ(SettingsStore::GetInt("quality"), 1) << "the run keeps its settings in memory";
        EXPECT_TRUE(Notices::WasPosted("notice.saveFailed")) << "the player hears it is not kept";
        // The count still starts from before Open, so 1 means that SetInt added no line of its
        // own.
        EXPECT_EQ(Log::LineCount() - before, 1) << "and saves nothing: " << Log::LastLine();
        EXPECT_EQ(pipe ? fs::is_fifo(path_) : fs::exists(path_ + "/inside"), true);
        EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    }
}

TEST_F(SettingsStoreTest, FirstUseWithoutOpenTakesTheDataDirectory) {
    const test::DataFolderScope scope(dir_.string());
    SettingsStore::SetInt("FirstLaunch", 1);
    EXPECT_EQ(SettingsStore::Path(), path_);
    // The run has not ended, so SetInt itself must have written the file.
    EXPECT_NE(Read(path_).find("FirstLaunch"), std::string::npos);
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndTheValueHoldsForTheRun) {
    // Opening succeeds because a missing file is an empty store, even when its folder is missing
    // too. The failure only comes with the first write.
    ASSERT_TRUE(SettingsStore::Open((dir_ / "no-such-folder" / "settings.json").string()));
    const int before = Log::LineCount();
    SettingsStore::SetInt("msc", 0);
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_EQ(SettingsStore::GetInt("msc", 1), 0);
}

TEST_F(SettingsStoreTest, ANegativeCountIsBroughtToZeroWithOneLine) {
    ASSERT_TRUE(SettingsStore::LoadFromText(R"({"ints": {"day": -3, "wins": 4}})"));
    const int before = Log::LineCount();
    EXPECT_EQ(SettingsStore::GetCount("day"), 0);
    // The first call stored 0 in place of -3, so the second finds nothing to correct and logs
    // nothing. GetInt then sees 0 too, not -3 or its default.
    EXPECT_EQ(SettingsStore::GetCount("day"), 0);
    EXPECT_EQ(SettingsStore::GetInt("day", -1), 0);
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_EQ(SettingsStore::GetCount("wins"), 4);
    EXPECT_EQ(SettingsStore::GetCount("missing"), 0);
    EXPECT_FALSE(SettingsStore::HasKey("missing"));
}

TEST(SettingsStoreTextTest, TextRoundTripsAndDamagedTextIsEmpty) {
    Runtime run;
    ASSERT_TRUE(SettingsStore::LoadFromText(R"({"ints": {"wins": -3}, "texts": {"day": "x"}})"));
    // Only GetCount raises negative values to zero; GetInt returns them as they are.
    EXPECT_EQ(SettingsStore::GetInt("wins"), -3);
    const std::string text = SettingsStore::ToText();
    ASSERT_TRUE(SettingsStore::LoadFromText(text));
    // Compares two outputs of ToText rather than the input, whose spacing and order need not be
    // kept.
    EXPECT_EQ(SettingsStore::ToText(), text);
    EXPECT_TRUE(SettingsStore::LoadFromText("{}"));

    EXPECT_FALSE(SettingsStore::LoadFromText(R"({"ints": {"wins": true}})"));
    EXPECT_FALSE(SettingsStore::HasKey("wins"));
}

}  // namespace
}  // namespace arena
