/*
 * Checks how DataFile reads typed fields out of JSON, from text or from disk. A reader gets a
 * field, its limits where it has some, and a variable to fill. On success it returns true and
 * writes the variable; on a bad value it returns false, records a message and leaves the variable
 * alone. The file keeps the first message and counts the later ones, so a caller can read several
 * fields in a row and ask for one report at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/DataFile.h"
#include "support/TempDir.h"

namespace arena {
namespace {

using nlohmann::json;

// Each reader on a file holding one bad value: it says which file and field and why, and leaves
// the caller's value as it was, so the built-in value survives a designer's slip.
TEST(DataFile, ABadValueNamesFileAndFieldAndKeepsTheBuiltInValue) {
    // The size 18446744073709551615 is 2^64 - 1, which would become -1 if it were squeezed into a
    // signed integer. The expected message shows the large number, so the range check has to see
    // it before any narrowing.
    const struct {
        const char* text;
        // Returns true if the reader claims success or if the variable no longer holds its
        // starting value, so one EXPECT_FALSE covers both promises. The reader stands left of the
        // ||, so it has run before the variable is compared.
        std::function<bool(DataFile&)> read;
        const char* error;
    } cases[] = {
        {R"({"size": 90})", [](DataFile& f) { int32_t v = 5; return f.Int(f.Root(), "size", 2, 64, v) || v != 5; },
         R"(look.json: field "size": must be from 2 to 64, found 90)"},
        {R"({"size": 18446744073709551615})",
         [](DataFile& f) { int32_t v = 5; return f.Int(f.Root(), "size", 2, 64, v) || v != 5; },
         R"(look.json: field "size": must be from 2 to 64, found 1.84467e+19)"},
        {R"({"size": 2.5})", [](DataFile& f) { int32_t v = 5; return f.Int(f.Root(), "size", 2, 64, v) || v != 5; },
         R"(look.json: field "size": must be a whole number)"},
        {R"({"speed": "fast"})",
         [](DataFile& f) { float v = 1.0f; return f.Float(f.Root(), "speed", 0.0f, 4.0f, v) || v != 1.0f; },
         R"(look.json: field "speed": must be a number)"},
        {R"({})", [](DataFile& f) { float v = 1.0f; return f.Float(f.Root(), "speed", 0.0f, 4.0f, v) || v != 1.0f; },
         R"(look.json: field "speed": missing)"},
        {R"({"tint": "#12345"})",
         [](DataFile& f) { glm::vec4 v(1.0f); return f.Color(f.Root(), "tint", v) || v != glm::vec4(1.0f); },
         R"(look.json: field "tint": must be a colour written "#RRGGBB")"},
        {R"({"tint": [255, 0, 300, 255]})",
         [](DataFile& f) { glm::vec4 v(1.0f); return f.Rgba(f.Root()["tint"], "tint", v) || v != glm::vec4(1.0f); },
         R"(look.json: field "tint": must be a colour written [r, g, b, a], each from 0 to 255)"},
        {R"({"at": [1, 2]})",
         [](DataFile& f) { glm::vec3 v(7.0f); return f.Vec3(f.Root(), "at", v) || v != glm::vec3(7.0f); },
         R"(look.json: field "at": must be a list of three numbers)"},
        {R"({"menu": []})", [](DataFile& f) { return f.Object(f.Root(), "menu") != nullptr; },
         R"(look.json: field "menu": must be an object)"},
    };
    for (const auto& c : cases) {
        // A fresh file for each case, because Error would go on telling the first problem of a
        // shared one.
        DataFile file = DataFile::FromText("look.json", c.text);
        // The text parses in every case; what is wrong is the field, and that shows only once it
        // is read.
        ASSERT_TRUE(file.Ok()) << c.text;
        EXPECT_FALSE(c.read(file)) << c.text;
        EXPECT_EQ(file.Error(), c.error);
    }
}

TEST(DataFile, GoodValuesAreReadAndTheFileStaysClean) {
    // The size 64 and the speed 0 sit on the ends of their ranges, so limits are inclusive. The
    // speed is also written without a decimal point and must still be read as a float.
    DataFile file = DataFile::FromText("look.json", R"({"size": 64, "speed": 0, "tint": "#FF8000",
                                                         "rgba": [0, 51, 255, 255], "at": [1, -2, 3.5]})");
    // The starting values differ from those in the file, so a reader that returned true without
    // writing would be caught below.
    int32_t size = 0;
    float speed = 1.0f;
    glm::vec4 tint(0.0f);
    glm::vec4 rgba(0.0f);
    glm::vec3 at(0.0f);
    EXPECT_TRUE(file.Int(file.Root(), "size", 2, 64, size) && file.Float(file.Root(), "speed", 0.0f, 4.0f, speed) &&
                file.Color(file.Root(), "tint", tint) && file.Rgba(file.Root()["rgba"], "rgba", rgba) &&
                file.Vec3(file.Root(), "at", at));
    EXPECT_TRUE(file.Clean());
    EXPECT_EQ(size, 64);
    EXPECT_EQ(speed, 0.0f);
    // The hex pair 80 is 128, hence 128 / 255 for green. The notation has no alpha digits, so
    // alpha comes out as 1.
    EXPECT_EQ(tint, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // The list form carries its own alpha, and each entry is divided by 255: 51 / 255 = 0.2.
    EXPECT_EQ(rgba, glm::vec4(0.0f, 0.2f, 1.0f, 1.0f));
    EXPECT_EQ(at, glm::vec3(1.0f, -2.0f, 3.5f));
}

// The first problem is the one told; the count says how much more a designer has to mend.
TEST(DataFile, TheReportKeepsTheFirstProblemAndCountsTheRest) {
    DataFile file = DataFile::FromText("look.json", R"({"a": "x", "b": "y", "c": "z"})");
    float v = 0.0f;
    file.Float(file.Root(), "a", 0.0f, 1.0f, v);
    file.Float(file.Root(), "b", 0.0f, 1.0f, v);
    file.Float(file.Root(), "c", 0.0f, 1.0f, v);
    EXPECT_EQ(file.Report("built-in values are used"),
              R"(look.json: field "a": must be a number; built-in values are used (2 more problems))");
}

TEST(DataFile, AFileThatCannotBeReadOrIsNoObjectGivesItsReasonAndAnEmptyRoot) {
    test::TempDir dir;
    // The folder must exist before the table below is built, since AtPath runs while the entries
    // are initialised. It has a case of its own because a path can exist without being a readable
    // file.
    std::filesystem::create_directory(dir.File("folder.json"));
    const struct {
        DataFile file;
        std::string error;
    } cases[] = {
        {DataFile::AtPath(dir.File("none.json")), dir.File("none.json") + ": is missing"},
        {DataFile::AtPath(dir.File("folder.json")), dir.File("folder.json") + ": is a folder, not a file"},
        {DataFile::FromText("look.json", "{ size: "), "look.json: is not valid JSON"},
        {DataFile::FromText("look.json", "[1, 2]"), "look.json: must hold one JSON object"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.file.Ok());
        EXPECT_EQ(c.file.Error(), c.error);
        // The root is an empty object even where the text held a list, so a caller can go on
        // reading fields without checking Ok first and simply finds them missing.
        EXPECT_TRUE(c.file.Root().is_object() && c.file.Root().empty()) << c.error;
    }
}

}  // namespace
}  // namespace arena
