/*
 * Runs the game on autopilot as a separate process and checks the JSON report it prints, one line
 * for each match. Autoplay builds the command line, starts the program and parses its output into
 * a Session. The tests then compare those lines with fixed expectations, with the settings the run
 * left behind, or with the lines of another run. Each run here gets its own data folder, so no
 * profile carries over between runs, only between the matches of one run.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace arena {
namespace {

using nlohmann::json;
using test::RunArena;
using test::TempDir;

struct Session {
    int exitCode = -1;
    std::vector<json> lines;
};

Session Autoplay(const std::string& dataDir, std::vector<std::string> extra) {
    // The captured output goes to a folder of its own, apart from the data folder that a test may
    // inspect afterwards.
    TempDir scratch;
    std::vector<std::string> args{"--headless", "--autoplay", "--data-dir", dataDir, "--report", "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = RunArena(args, scratch.File("out"), scratch.File("err"));
    Session session;
    session.exitCode = run.exitCode;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        // With exceptions turned off, a line that is not JSON becomes a discarded value. It still
        // counts as a line, and the is_object check in the first test then fails on it.
        session.lines.push_back(json::parse(line, nullptr, false));
    }
    return session;
}

// The wall-clock cost is the only figure a rerun may change.
json WithoutCpu(json line) {
    line.erase("cpu_seconds");
    return line;
}

TEST(AutoplaySession, PlaysThreeMatchesAndReportsEachOnItsOwnLine) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir data;
    const Session session = Autoplay(data.Path(), {"--matches", "3", "--seed", "11"});
    ASSERT_EQ(session.exitCode, 0);
    ASSERT_EQ(session.lines.size(), 3u);
    int32_t rank = 0;
    for (size_t m = 0; m < session.lines.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        const json& line = session.lines[m];
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line["match"], m + 1);
        EXPECT_EQ(line["seed"], 11);
        const auto scores = line["scores"].get<std::vector<int>>();
        const auto ranking = line["ranking"].get<std::vector<int>>();
        ASSERT_EQ(scores.size(), 7u);
        // A copy is sorted, because the original order is needed below to look up the placement.
        std::vector<int> sorted = ranking;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "ranking names every player once";
        const int placement = line["placement"];
        // Both bounds are asserted rather than expected, since placement is used as an index right
        // after.
        ASSERT_GE(placement, 0);
        ASSERT_LE(placement, 6);
        // The human is player 0 and places count from zero: a placement of 2 means that ranking[2]
        // is 0.
        EXPECT_EQ(ranking[static_cast<size_t>(placement)], 0);
        // The human earns points only by tiles, gems and magnets (catch-up points go to bots).
        const json& human = line["human"];
        EXPECT_EQ(scores[0], human["tiles"].get<int>() + human["gems"].get<int>() + human["magnets"].get<int>());
        EXPECT_GT(scores[0], 0);
        EXPECT_EQ(human["falls"], line["falls"][0]);
        EXPECT_EQ(line["falls"].size(), 7u);
        // The division drops the remainder: a score of 119 asks for a size of at least 119 / 20 -
        // 1 = 4.
        EXPECT_GE(human["max_size"].get<int>(), scores[0] / 20 - 1);
        EXPECT_GT(line["sim_seconds"].get<double>(), 120.0) << "loading, countdown, 120 ticks, results";
        EXPECT_GT(line["cpu_seconds"].get<double>(), 0.0);
        // The results screen's rank points add up in the saved profile.
        rank += line["rank_points"].get<int>();
        // The profile carries over from match to match, so it must equal the running sum: matches
        // worth 10 and 5 points would show 10, then 15.
        EXPECT_EQ(line["profile"]["rank"], rank);
        EXPECT_EQ(line["bonus"], true) << "--bonus take with a video that finishes";
    }
    // The first launch's privacy screen was answered with the default --consent yes.
    std::ifstream settings(data.File("settings.json"));
    const json stored = json::parse(settings, nullptr, false);
    EXPECT_EQ(stored["ints"]["FirstLaunch"], 1);
    EXPECT_EQ(stored["ints"]["DataCollection"], 1);
}

TEST(AutoplaySession, TheSameSeedPlaysTheSameMatches) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir first;
    TempDir second;
    TempDir other;
    // The clock is fixed along with the seed, because the report includes the clock and the lines
    // are compared whole, apart from the processor time.
    const std::vector<std::string> options{"--matches", "2", "--seed", "23", "--clock", "2026-05-04T18:30"};
    const Session a = Autoplay(first.Path(), options);
    const Session b = Autoplay(second.Path(), options);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(a.lines.size(), 2u);
    // Both counts are asserted first, as the loop indexes the two sessions together.
    ASSERT_EQ(b.lines.size(), 2u);
    for (size_t m = 0; m < a.lines.size(); ++m) {
        EXPECT_EQ(WithoutCpu(a.lines[m]), WithoutCpu(b.lines[m])) << "match " << m + 1;
    }
    // Only the seed and the number of matches differ from the runs above. One match is enough,
    // since it is compared with the first match of the other seed, and both start from an empty
    // folder.
    const Session c = Autoplay(other.Path(), {"--matches", "1", "--seed", "24", "--clock", "2026-05-04T18:30"});
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_NE(c.lines[0]["scores"], a.lines[0]["scores"]) << "the seed decides the match";
}

TEST(AutoplaySession, DaysBetweenMatchesMoveTheClockAndTheDayStreak) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir data;
    const Session session = Autoplay(data.Path(), {"--matches", "3", "--seed", "5", "--clock", "2026-01-30T21:00",
                                                   "--days-between-matches", "1", "--bonus", "decline"});
    ASSERT_EQ(session.exitCode, 0);
    ASSERT_EQ(session.lines.size(), 3u);
    // The clock moves on before each report, so the first date is already one day after the start.
    // The dates also cross the end of a month.
    const char* dates[] = {"2026-01-31", "2026-02-01", "2026-02-02"};
    for (size_t m = 0; m < session.lines.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        const std::string clock = session.lines[m]["clock"];
        // The first 10 characters are the date; the time of day is left out of the comparison.
        EXPECT_EQ(clock.substr(0, 10), dates[m]) << clock;
        EXPECT_EQ(session.lines[m]["day"], m + 1) << "one more day in a row after each match";
        EXPECT_EQ(session.lines[m]["bonus"], false);
    }
    EXPECT_EQ(session.lines[2]["profile"]["stat_days"], 3);
    // Streaks of 1 and 3 meet the day tasks 17 and 18: skins 22 and 23.
    const auto& skins = session.lines[2]["profile"]["skins_unlocked"];
    EXPECT_NE(std::find(skins.begin(), skins.end(), 22), skins.end());
    EXPECT_NE(std::find(skins.begin(), skins.end(), 23), skins.end());
    // A streak of 3 must not unlock the next skin as well.
    EXPECT_EQ(std::find(skins.begin(), skins.end(), 24), skins.end());
}

}  // namespace
}  // namespace arena
