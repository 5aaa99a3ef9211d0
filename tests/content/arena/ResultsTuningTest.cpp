#include <gtest/gtest.h>

#include "content/arena/ResultsScreensBuilder.h"
#include "platform/storage/DataFile.h"

namespace arena {
namespace {

// A designer's slip in one field of the results file costs that field only: the rest of the
// file is still read, and the one line names the first bad field.
TEST(ResultsTuning, ABadFieldKeepsItsDefaultAndTheRestIsRead) {
    DataFile file = DataFile::FromText("ui/results.json", R"({
        "clipSeconds": 9,
        "hiddenScale": 0.5,
        "colors": {"title": [255, 0, 0, 255], "text": "red"},
        "rankColors": [[0, 0, 255, 255], [1, 2], [0, 255, 0, 255], [0, 0, 0, 255], [0, 0, 0, 255],
                       [0, 0, 0, 255], [0, 0, 0, 255]],
        "floating": {"tilePool": 0, "gemPool": 12, "seconds": 0.5}
    })");
    DataFile empty = DataFile::FromText("none", "{}");
    const ResultsScreensBuilder::Tuning defaults = ResultsScreensBuilder::ReadTuning(empty);
    const ResultsScreensBuilder::Tuning t = ResultsScreensBuilder::ReadTuning(file);
    EXPECT_EQ(t.look.clipSeconds, defaults.look.clipSeconds);
    EXPECT_EQ(t.look.hiddenScale, 0.5f);
    EXPECT_EQ(t.look.colors.at("title"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.look.colors.count("text"), 0u) << "a bad colour is left out, so the screen's own default shows";
    EXPECT_EQ(t.rankColors[0], glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(t.rankColors[1], defaults.rankColors[1]);
    EXPECT_EQ(t.rankColors[2], glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.tilePool, defaults.tilePool);
    EXPECT_EQ(t.gemPool, 12);
    EXPECT_EQ(t.seconds, 0.5f);
    EXPECT_EQ(file.Error(), "ui/results.json: field \"clipSeconds\": must be from 0.01 to 2.5, found 9");
    EXPECT_EQ(file.Report("defaults used"),
              "ui/results.json: field \"clipSeconds\": must be from 0.01 to 2.5, found 9; defaults used (3 more problems)");
}

}  // namespace
}  // namespace arena
