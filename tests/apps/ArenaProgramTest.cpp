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
    ARENA_SKIP_WITHOUT_PROCESSES();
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
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir scratch;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--frames", "many"}, {"--fps", "5"}, {"--bogus"}, {"--seed"}, {"--clock", "2026-13-01T10:00"}, {"--size", "9x9"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(RunArena(args, scratch.File("out"), scratch.File("err")).exitCode, 2);
    }
}

// Waits until the game on this folder shows its main menu, which saves: its frame loop runs.
void AwaitFirstSave(const TempDir& data) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(data.File("data.dat")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One running game owns its data folder: a second one on it stops at once with exit code 5 and
// says who holds it, without touching the folder; once the first has quit, the folder is free.
TEST(ArenaProgram, ASecondGameOnTheSameDataFolderIsRefused) {
    TempDir data;
    TempDir scratch;
    const pid_t first = test::StartArena({"--headless", "--data-dir", data.Path()}, scratch.File("out1"),
                                         scratch.File("err1"));
    ASSERT_GT(first, 0);
    AwaitFirstSave(data);

    const auto second = RunArena({"--headless", "--frames", "60", "--data-dir", data.Path()}, scratch.File("out2"),
                                 scratch.File("err2"));
    EXPECT_EQ(second.exitCode, 5);
    const std::string refusal = TextOf(scratch.File("err2"));
    EXPECT_NE(refusal.find("DATA FOLDER " + data.Path() + " is in use by the game running as process " +
                           std::to_string(first)),
              std::string::npos)
        << refusal;
    EXPECT_EQ(TextOf(data.File("arena.log")).find("DATA FOLDER"), std::string::npos) << "nothing in the owner's log";

    ::kill(first, SIGTERM);
    EXPECT_EQ(test::FinishArena(first, scratch.File("out1")).exitCode, 0);
    EXPECT_EQ(RunArena({"--headless", "--frames", "60", "--data-dir", data.Path()}, scratch.File("out3")).exitCode, 0);
}

// A hang-up (the terminal closed, the session ended) quits like Ctrl-C and a shutdown: with the quit-save.
TEST(ArenaProgram, QuitSignalsEndTheRunWithTheQuitSave) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir data;
        const pid_t pid = test::StartArena({"--headless", "--data-dir", data.Path()}, data.File("out"),
                                           data.File("err"));
        ASSERT_GT(pid, 0);
        AwaitFirstSave(data);
        ::kill(pid, signal);
        EXPECT_EQ(test::FinishArena(pid, data.File("out")).exitCode, 0);
        const std::string log = TextOf(data.File("err"));
        EXPECT_NE(log.find("QUIT on signal " + std::to_string(signal)), std::string::npos) << log;
        EXPECT_NE(log.find("SAVE DATA ON QUIT"), std::string::npos) << log;
    }
}

// The start-up's timing line names the frame that carried the menu: the arena (and with it the
// menu) is made at the end of the first frame, after that frame's picture, so it is the second.
TEST(ArenaProgram, AWindowSaysOnceInWhichFrameTheMenuFirstWentOut) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    TempDir data;
    const pid_t pid = test::StartArena({"--frames", "4", "--data-dir", data.Path()}, data.File("out"),
                                       data.File("err"), {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(test::FinishArena(pid, data.File("out")).exitCode, 0);
    const std::string log = TextOf(data.File("err"));
    if (log.find("running headless in real time") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL ES 3.0 window can open here";
    }
    const size_t said = log.find("Menu first drawn ");
    ASSERT_NE(said, std::string::npos) << log;
    EXPECT_EQ(log.find("Menu first drawn ", said + 1), std::string::npos) << log;
    EXPECT_NE(log.find("after start (frame 2)", said), std::string::npos) << log;
}

}  // namespace
}  // namespace arena
