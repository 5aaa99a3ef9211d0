/*
 * Pushes SDL events into the queue, lets the app take one step, and then reads what the game saw
 * through Input, Screen and component callbacks. A step handles the waiting events and runs one
 * frame, so a test pushes first, steps next and checks last. The fixture supplies the runtime and
 * the app, and probe components record what happened inside a frame. Later tests open the window
 * while the first frame runs, and the last one uses a video driver that cannot give a window.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/DesktopApp.h"
#include "platform/app/KeySwipes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"
#include "DesktopWindowFixture.h"

namespace arena {
namespace {

class FocusProbe : public Component {
public:
    // Keeps the calls in order, so a missing, doubled or swapped focus change shows up in the
    // comparison.
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

// The real front end on the offscreen video driver: SDL events pushed into its
// queue reach the game as touches, swipes, focus changes and quitting.
class DesktopAppTest : public test::DesktopWindowFixture {
protected:
    void SetUp() override {
        runtime.AddSystem(std::make_unique<InputSystem>());
        OpenWindow();
    }

    // Coordinates are SDL's, with y counted down from the top of the window.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // The event is a union, so only the member that belongs to its type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The mask says the left button is held, even when a test has pushed no press before
            // the motion.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    static void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

TEST_F(DesktopAppTest, OpensAPortraitWindowAndDrawsEveryFrame) {
    ASSERT_TRUE(app->Step());
    ASSERT_TRUE(app->Step());
    // The positions expected in the touch tests below are worked out from this default size of 540
    // by 960.
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_TRUE(app->Renderer()->HasGl());
    EXPECT_EQ(app->Renderer()->FramesRendered(), 2);
    EXPECT_TRUE(app->Renderer()->LastFrame().gpu);
}

TEST_F(DesktopAppTest, LeftMouseButtonIsOneFingerWithYUp) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    app->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL's y of 200 from the top becomes 760 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100.0f, 960.0f - 200.0f));
    app->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    PushMouse(SDL_MOUSEMOTION, 130, 180);
    app->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The mouse went from (100, 200) to (130, 180). The smaller SDL y means upwards, so the change
    // is +20 and not -20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30.0f, 20.0f));
    PushMouse(SDL_MOUSEBUTTONUP, 130, 180);
    app->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Ended lasts for one frame; the touch is gone in the next.
    app->Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    // This motion claims a held button but follows a release, so it shows that only a press starts
    // a touch.
    PushMouse(SDL_MOUSEMOTION, 10, 10);
    app->Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "moving the mouse without the button is no touch";
}

TEST_F(DesktopAppTest, TouchScreenFingersAreTouches) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    app->Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270, and (1 - 0.25) * 960
    // = 720 with y turned upwards.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270.0f, 720.0f));
    // The same event is used again so that the finger id matches the one that went down.
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    app->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DesktopAppTest, ArrowKeysPlayASwipeAndEscapeIsBack) {
    struct Case {
        SDL_Keycode key;
        glm::vec2 direction;
    };
    for (const Case& c : {Case{SDLK_RIGHT, {1, 0}}, Case{SDLK_LEFT, {-1, 0}}, Case{SDLK_UP, {0, 1}},
                          Case{SDLK_DOWN, {0, -1}}}) {
        PushKey(c.key);
        std::vector<TouchPhase> phases;
        glm::vec2 travel(0.0f);
        // The swipe takes four frames. The fifth shows that nothing follows it and leaves no touch
        // for the next key.
        for (int f = 0; f < 5; ++f) {
            app->Step();
            for (const Touch& t : Input::Touches()) {
                phases.push_back(t.phase);
                // Overwritten in each frame, so what remains is the whole distance from start to
                // release.
                travel = t.position - t.startPosition;
            }
        }
        EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                   TouchPhase::Ended}));
        EXPECT_EQ(travel, c.direction * KeySwipes::Length());
    }
    PushKey(SDLK_ESCAPE);
    app->Step();
    EXPECT_EQ(backPresses, 1);
}

TEST_F(DesktopAppTest, FocusChangesReachTheGameAndQuitStops) {
    FocusProbe* probe = GameObject::Create("probe")->AddComponent<FocusProbe>();
    // A finger has to be down first, or losing focus would have nothing to cancel.
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    app->Step();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    app->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "losing focus takes the finger away";
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(app->Step());
    // Exactly two calls: the probe is not told of the focus it started with.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->Step());
}

// At the game's start the window opens on its own thread while the first frame builds the game:
// that frame runs on the screen size the window asks for, with no GL yet; the next one draws.
class GlSeen : public Component {
public:
    std::vector<bool> gl;  // per frame: whether GL was there while it ran
    std::vector<bool> willDraw;  // and whether it was known to be coming (scene builders ask)
    std::vector<int> widths;
    void Update() override {
        // Adds an entry only while there are fewer entries than frames, so a second Update within
        // the same frame adds none and the vectors stay at one entry per frame.
        if (gl.size() < static_cast<size_t>(Time::FrameCount())) {
            const RenderSystem* render = Runtime::Current()->GetSystem<RenderSystem>();
            gl.push_back(render->HasGl());
            willDraw.push_back(render->WillDraw());
            widths.push_back(Screen::Width());
        }
    }
};

class DesktopAppOpeningTest : public test::DesktopWindowFixture {};

TEST_F(DesktopAppOpeningTest, FirstFrameRunsWhileTheWindowOpensAndTheNextDraws) {
    runtime.AddSystem(std::make_unique<InputSystem>());
    // The probe is created before the window opens, so that it already runs in the first frame.
    GlSeen* seen = GameObject::Create("probe")->AddComponent<GlSeen>();
    DesktopApp::Settings settings;
    settings.width = 300;
    settings.height = 500;
    settings.firstFrameWhileOpening = true;
    OpenWindow(settings);
    std::vector<bool> drawn;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(app->Step());
        // Read after the step, so it describes the frame that has just run.
        drawn.push_back(app->Renderer()->LastFrame().gpu);
    }
    EXPECT_EQ(seen->gl, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(seen->willDraw, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, true})) << "the first frame has no picture";
    EXPECT_EQ(seen->widths, (std::vector<int>{300, 300, 300}));
    EXPECT_EQ(Screen::Height(), 500);
}

// The launcher starts the window before the game's systems exist: the window then draws with the
// renderer the game adds, and the screen has the window's size before the first frame.
TEST_F(DesktopAppOpeningTest, OpeningBegunBeforeTheSystemsDrawsWithTheirRenderer) {
    DesktopApp::Settings settings;
    settings.width = 320;
    settings.height = 480;
    settings.firstFrameWhileOpening = true;
    BeginWindow(settings);
    runtime.AddSystem(std::make_unique<InputSystem>());
    RenderSystem* render = runtime.AddSystem(std::make_unique<RenderSystem>());
    GlSeen* seen = GameObject::Create("probe")->AddComponent<GlSeen>();
    OpenWindow(settings);
    // The app must use the renderer already in the runtime instead of adding a second one. The
    // checks on render below depend on that.
    ASSERT_EQ(app->Renderer(), render);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(app->Step());
    }
    EXPECT_EQ(seen->gl, (std::vector<bool>{false, true}));
    EXPECT_EQ(seen->widths, (std::vector<int>{320, 320}));
    EXPECT_TRUE(render->LastFrame().gpu);
    // Both frames count, although the first ran without GL.
    EXPECT_EQ(render->FramesRendered(), 2);
}

// A video driver without GL (no display at all) gives one clear message and no window, not a crash.
TEST(DesktopAppNoDisplay, ReportsThatNoWindowCanOpen) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Runtime runtime;
    DesktopApp::Settings settings;
    settings.frames = 3;
    EXPECT_EQ(DesktopApp::Run(runtime, settings), -1);
    EXPECT_NE(Log::LastLine().find("no window can open"), std::string::npos) << Log::LastLine();
    // The variable belongs to the whole process, so leaving "dummy" in place would affect tests
    // that run later. A variable that was unset or empty before ends up unset.
    if (saved.empty()) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    }
}

}  // namespace
}  // namespace arena
