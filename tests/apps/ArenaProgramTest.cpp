#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "game/shell/SaveFileFormat.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace arena {
namespace {

using test::RunArena;
using test::TempDir;

SaveData SavedProfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SaveData saved;
    std::string error;
    EXPECT_TRUE(SaveFileFormat::Read(bytes.data(), bytes.size(), saved, error)) << error;
    return saved;
}

TEST(ArenaProgram, HeadlessRunSavesAFreshProfileAndKeepsItsNameNextTime) {
    TempDir data;
    TempDir scratch;
    const auto first = RunArena({"--headless", "--frames", "120", "--data-dir", data.Path()}, scratch.File("out"));
    ASSERT_EQ(first.exitCode, 0);
    const SaveData saved = SavedProfile(data.File("data.dat"));
    EXPECT_EQ(saved.player_name.rfind("Player", 0), 0u) << saved.player_name;
    EXPECT_EQ(saved.rank, 0);

    const auto second = RunArena({"--headless", "--frames", "120", "--data-dir", data.Path()}, scratch.File("out"));
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(SavedProfile(data.File("data.dat")).player_name, saved.player_name);
}

TEST(ArenaProgram, BadOptionsStopWithAMessageAndExitCode2) {
    TempDir scratch;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--frames", "many"}, {"--bogus"}, {"--seed"}, {"--clock", "2026-13-01T10:00"}, {"--size", "9x9"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(RunArena(args, scratch.File("out"), scratch.File("err")).exitCode, 2);
    }
}

// A hang-up (the terminal closed, the session ended) quits like Ctrl-C and a shutdown: with the quit-save.
TEST(ArenaProgram, QuitSignalsEndTheRunWithTheQuitSave) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir data;
        const pid_t pid = test::StartArena({"--headless", "--data-dir", data.Path()}, data.File("out"),
                                           data.File("err"));
        ASSERT_GT(pid, 0);
        // The main menu saves once it shows: from then on the frame loop runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(data.File("data.dat")) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, signal);
        EXPECT_EQ(test::FinishArena(pid, data.File("out")).exitCode, 0);
        std::ifstream err(data.File("err"));
        const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("QUIT on signal " + std::to_string(signal)), std::string::npos) << log;
        EXPECT_NE(log.find("SAVE DATA ON QUIT"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace arena
