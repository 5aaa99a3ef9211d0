/*
 * Plays a match through its stages and checks the times, texts and screen animations at each
 * handover. Play starts the loading screen; when that switches itself off the countdown runs, and
 * "Go!" enables IngameInfo, whose clock runs until the match ends. Most tests step in frames of
 * 1/60 s. RunUntil evaluates its condition before each frame, so several tests put their checks in
 * that condition and watch the stage frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/NumberFormat.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "tests/game/shell/ArenaMatch.h"

namespace arena {
namespace {

using test::ArenaMatch;
using Id = UIManager::id;

TEST(MatchDriver, GetDoublePadsSingleDigits) {
    // 9 and 10 sit on either side of the change from padded to plain numbers.
    const std::pair<int, const char*> cases[] = {{0, "00"},  {5, "05"},  {9, "09"},
                                                 {10, "10"}, {12, "12"}, {59, "59"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberFormat::GetDouble(value), text) << value;
    }
}

// Loading takes 4 to 6.7 s whatever the rates drawn; the phase texts come in
// order, each once, and the bar follows the progress.
TEST(MatchDriver, LoadingFillsThroughThreePhasesWithinItsDurationRange) {
    // Several seeds, because the fill rates and the tip are drawn at random; the bounds must hold
    // for each.
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        ArenaMatch match(seed);
        match.ToMenu();
        LoadingScreen* loading = LoadingScreen::Instance();
        match.Play();
        EXPECT_TRUE(loading->Enabled());
        EXPECT_TRUE(ArenaMatch::OwnAnimOn(Id::LoadingScreen));
        EXPECT_EQ(loading->text_info->GetText(), Localization::Get("Preparing the room"));
        const std::string tip = loading->text_tips->GetText();
        EXPECT_TRUE(tip == Localization::Get("tips0") || tip == Localization::Get("tips1") ||
                    tip == Localization::Get("tips2"))
            << tip;
        // Starts with the text already showing, so the loop below adds an entry only when the text
        // changes.
        std::vector<std::string> phases{loading->text_info->GetText()};
        const double seconds = match.RunUntil(
            [&] {
                if (loading->text_info->GetText() != phases.back()) {
                    phases.push_back(loading->text_info->GetText());
                    const float p = loading->progress;
                    // The second text must appear with progress above 33 and up to 70, the third
                    // only above 70.
                    EXPECT_TRUE(phases.size() == 2 ? p > 33.0f && p <= 70.0f : p > 70.0f) << p;
                }
                // Progress can run past 100 on the last step, while the slider stops there.
                EXPECT_FLOAT_EQ(loading->loadingSlider->Value(),
                                std::min(loading->progress, 100.0f));
                return !loading->Enabled();
            },
            10.0);
        // Rates lie between 15 and 25 per second, so 100 points take 100/25 = 4 s to 100/15 = 6.67
        // s. One frame of slack either way covers the rounding to whole frames.
        EXPECT_GE(seconds, 4.0 - ArenaMatch::kDt) << seed;
        EXPECT_LE(seconds, 100.0 / 15.0 + ArenaMatch::kDt) << seed;
        EXPECT_EQ(phases, (std::vector<std::string>{Localization::Get("Preparing the room"),
                                                    Localization::Get("Adding opponents"),
                                                    Localization::Get("Launching the game")}));
        EXPECT_GE(loading->progress, 100.0f);
        // The handover: the loading screen is hiding and the countdown's screen is already
        // showing.
        EXPECT_EQ(ArenaMatch::ScreenOf(Id::LoadingScreen)->anim->CurrentStateName(), "hide");
        EXPECT_EQ(ArenaMatch::ScreenOf(Id::GameBegin)->anim->CurrentStateName(), "show");
    }
}

// The pictures painted on first use (the bots' rank medals) are all painted before the countdown
// where the loading screen is drawn, even on a device that gets five frames a second through it
// (the full bar waits if it must); where nothing is drawn none is painted, and the loading keeps
// its time.
TEST(MatchDriver, LoadingLeavesNoPictureToPaintForTheCountdownWhereItIsDrawn) {
    // Each case builds its own match, so both start with medals still unpainted.
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn at 5 fps" : "headless");
        ArenaMatch match;
        match.ToMenu();
        match.Play();
        LoadingScreen* loading = LoadingScreen::Instance();
        // Without rows left to paint both cases would pass without testing anything, hence the
        // fatal check that follows.
        const int before = SpriteLibrary::RowsLeftToPaint();
        ASSERT_GT(before, 0) << "the medals were painted already; nothing to check";
        // Frames of 0.2 s are the five a second; the limit is generous because a drawn loading
        // screen may hold its full bar until painting is done.
        const double seconds = match.RunUntil(
            [&] {
                Canvas::SetDrawn(drawn);  // as the renderer says after each frame
                return !loading->Enabled();
            },
            120.0, 0.2f);
        // RunUntil also returns when its limit runs out, so this tells a finished loading from one
        // that is stuck.
        EXPECT_FALSE(loading->Enabled());
        if (drawn) {
            EXPECT_EQ(SpriteLibrary::RowsLeftToPaint(), 0);
        } else {
            EXPECT_EQ(SpriteLibrary::RowsLeftToPaint(), before);
            // The usual longest loading time plus one frame of 0.2 s: with nothing drawn, the bar
            // must not wait for pictures.
            EXPECT_LE(seconds, 100.0 / 15.0 + 0.2);
        }
    }
}

TEST(MatchDriver, OneBigLoadingStepJumpsStraightToTheLastPhaseWithOneNewRate) {
    ArenaMatch match;
    match.ToMenu();
    match.Play();
    LoadingScreen* loading = LoadingScreen::Instance();
    // From 20, one tick reaches 60, which crosses 33 but not 70, so the middle phase comes up.
    loading->progress = 20.0f;
    loading->addProgress = 2400.0f;  // one tick of 1/60 s adds 40
    match.game.Frames(1);
    EXPECT_NEAR(loading->progress, 60.0f, 1e-3f);
    EXPECT_EQ(loading->text_info->GetText(), Localization::Get("Adding opponents"));
    // Back to the first phase, text included, so that the next tick crosses both 33 and 70 at
    // once.
    loading->progress = 20.0f;
    loading->text_info->SetText(Localization::Get("Preparing the room"));
    loading->addProgress = 3300.0f;  // 20 -> 75 in one tick
    match.game.Frames(1);
    EXPECT_EQ(loading->text_info->GetText(), Localization::Get("Launching the game"));
    // The rate of 3300 set above must have been replaced by one from the normal range.
    EXPECT_GE(loading->addProgress, 15.0f);
    EXPECT_LE(loading->addProgress, 25.0f);
    const float rate = loading->addProgress;
    match.game.Frames(1);
    EXPECT_EQ(loading->addProgress, rate) << "the phase did not change again, so no new rate";
}

TEST(MatchDriver, CountdownShowsThreeTwoOneThenGoStartsTheClock) {
    ArenaMatch match;
    match.ToMenu();
    match.Play();
    // Recording starts once loading is over, so the countdown text is watched from its beginning.
    match.RunUntil([] { return !LoadingScreen::Instance()->Enabled(); }, 10.0);
    GameBegin* countdown = GameBegin::Instance();
    IngameInfo* clock = IngameInfo::Instance();
    std::vector<std::string> shown;
    std::vector<double> at;
    double t = 0.0;
    // The 5 s limit ends the loop if the clock never starts; the list check below then reports
    // what was shown.
    while (!clock->Enabled() && t < 5.0) {
        match.game.Frames(1);
        t += ArenaMatch::kDt;
        const std::string& text = countdown->text_count->GetText();
        // Stores only changes of text, each with the time it was first seen, so the gaps between
        // entries are the countdown's steps.
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            at.push_back(t);
        }
    }
    // Fatal, because the checks below index the times up to the fourth entry.
    ASSERT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go!"}));
    // The tolerance is just over one frame of 1/60 s, the finest step at which a change can be
    // seen.
    EXPECT_NEAR(at[1] - at[0], 1.0, 0.02);
    EXPECT_NEAR(at[3] - at[0], 3.0, 0.02);
    EXPECT_EQ(countdown->timer, 0);
    EXPECT_FALSE(countdown->IsInvoking("TimerGo"));
    EXPECT_EQ(ArenaMatch::ScreenOf(Id::GameBegin)->anim->CurrentStateName(), "hide");
    EXPECT_EQ(ArenaMatch::ScreenOf(Id::IngameInfo)->anim->CurrentStateName(), "show");
    // At "Go!" the clock is enabled but still full; its first tick comes with the next frame.
    EXPECT_EQ(clock->timeLeft, IngameInfo::totalTime);
    EXPECT_TRUE(PlayersManager::Instance()->IsInvoking("RandomPlayerFollow"));
}

// The first tick right after "Go!" shows 01:59, "00:00" comes only with the
// end of the match, and the 120th tick ends it.
TEST(MatchDriver, ClockTextsFromGoToTheEnd) {
    ArenaMatch match;
    match.ToGo();
    IngameInfo* clock = IngameInfo::Instance();
    // The first tick falls on the first frame after "Go!" and not a second later, so 120 is never
    // followed by a full second's wait.
    match.game.Frames(1);
    EXPECT_EQ(clock->text_timer->GetText(), "01:59");
    EXPECT_EQ(clock->timeLeft, 119);
    // Starts at 1 for the tick just seen; the loop counts the 119 that take the clock from 119 to
    // 0.
    int ticks = 1;
    int lastLeft = clock->timeLeft;
    bool sawEndTextEarly = false;
    bool saw0100 = false;
    match.RunUntil(
        [&] {
            if (clock->timeLeft != lastLeft) {
                ++ticks;
                lastLeft = clock->timeLeft;
                // "00:00" with time still left would mean that the end text came a tick too soon.
                if (clock->timeLeft > 0 && clock->text_timer->GetText() == "00:00") {
                    sawEndTextEarly = true;
                }
                // Kept once true, since the text holds "01:00" only until the next tick.
                saw0100 = saw0100 || clock->text_timer->GetText() == "01:00";
                if (clock->timeLeft == 9) {
                    EXPECT_EQ(clock->text_timer->GetText(), "00:09");
                }
            }
            return !clock->Enabled();
        },
        130.0);
    EXPECT_EQ(ticks, 120);
    EXPECT_FALSE(sawEndTextEarly);
    EXPECT_TRUE(saw0100);
    EXPECT_EQ(clock->text_timer->GetText(), "00:00");
    EXPECT_EQ(ArenaMatch::ScreenOf(Id::IngameInfo)->anim->CurrentStateName(), "hide");
    EXPECT_FALSE(PlayersManager::Instance()->IsInvoking("RandomPlayerFollow"));
}

// A slow frame plays as short ticks, so the clock counts its game time down a
// second at a time, as the same time in quick frames would.
TEST(MatchDriver, ALongFrameCountsTheClockDownBySecondsOfGameTime) {
    ArenaMatch match;
    match.ToGo();
    IngameInfo* clock = IngameInfo::Instance();
    match.game.Frames(1);
    ASSERT_EQ(clock->timeLeft, 119);
    // Raised above 2.5 s, because a frame longer than the maximum would be cut short.
    Time::SetMaximumDeltaTime(3.0f);
    match.game.rt.Frame(2.5f);
    // Two whole seconds of the 2.5 come off 119; about half a second stays on the timer, which the
    // next two lines check.
    EXPECT_EQ(clock->timeLeft, 117);
    EXPECT_GT(clock->timer, 0.3f);
    EXPECT_LT(clock->timer, 0.5f);
}

TEST(MatchDriver, DifficultyIsTheWinsKeyReadAtGo) {
    // 7 must come through as 7, so the value is passed on without a cap at 3; a missing key reads
    // as 0.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {3, 3}, {7, 7}};  // -1: key missing
    for (const auto& [wins, expected] : cases) {
        ArenaMatch match;
        match.ToMenu();
        if (wins >= 0) {
            // Written after the menu is up and before play starts, so the difficulty has to be
            // read later than the launch.
            SettingsStore::SetInt("wins", wins);
        }
        match.Play();
        match.RunUntil([] { return IngameInfo::Instance()->Enabled(); }, 12.0);
        EXPECT_EQ(IngameInfo::Instance()->game_diff, expected) << wins;
    }
}

}  // namespace
}  // namespace arena
