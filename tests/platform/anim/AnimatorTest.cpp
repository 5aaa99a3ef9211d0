#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace arena {
namespace {

constexpr float kDt = 0.1f;

// A clip of length seconds that drives value from 0 to 1 over its length.
AnimationClip Ramp(float* value, float length, bool loop = false, float from = 0.0f,
                   float to = 1.0f) {
    AnimationClip clip(length, loop);
    clip.AddFloat([value](const float& v) { *value = v; }, {{0.0f, from}, {length, to}});
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { anim = GameObject::Create("panel")->AddComponent<Animator>(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            rt.Frame(kDt);
        }
    }

    Runtime rt;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TracksBlendBetweenKeysOverGameTime) {
    float alpha = -1.0f;
    glm::vec3 pos(-1.0f);
    glm::vec4 color(-1.0f);
    AnimationClip clip(1.0f);
    clip.AddFloat([&](const float& v) { alpha = v; },
                  {{0.2f, 0.0f}, {0.6f, 1.0f, Ease::Step}, {1.0f, 0.5f}});
    clip.AddVec3([&](const glm::vec3& v) { pos = v; }, {{0.0f, {0, 0, 0}}, {1.0f, {10, -20, 5}}});
    clip.AddColor([&](const glm::vec4& v) { color = v; },
                  {{0.0f, {1, 1, 1, 0}, Ease::EaseInOut}, {1.0f, {1, 0, 0, 1}}});
    anim->AddState("show", std::move(clip));
    struct Sample {
        int frame;
        float alpha;
        glm::vec3 pos;
        float colorAlpha;
    };
    const Sample samples[] = {
        {1, 0.0f, {1, -2, 0.5f}, 0.028f},   // before the first key: its value
        {4, 0.5f, {4, -8, 2}, 0.352f},      // half-way between 0.2 and 0.6
        {7, 1.0f, {7, -14, 3.5f}, 0.784f},  // the step key holds 1 until 1.0
        {11, 0.5f, {10, -20, 5}, 1.0f},     // past the last key: its value
        {13, 0.5f, {10, -20, 5}, 1.0f},     // a clip that does not loop holds its end
    };
    int done = 0;
    for (const Sample& s : samples) {
        Run(s.frame - done);
        done = s.frame;
        EXPECT_NEAR(alpha, s.alpha, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(pos.x, s.pos.x, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(pos.y, s.pos.y, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(pos.z, s.pos.z, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(color.a, s.colorAlpha, 1e-3f) << "frame " << s.frame;
    }
    EXPECT_NEAR(anim->NormalizedTime(), 1.3f, 1e-4f);  // keeps counting past the end
}

TEST_F(AnimatorTest, PlayRestartsAStateAndGameTimeDrivesIt) {
    float a = -1.0f;
    float b = -1.0f;
    anim->AddState("idle", Ramp(&a, 1.0f, true));
    anim->AddState("show", Ramp(&b, 0.5f));
    EXPECT_EQ(anim->CurrentStateName(), "idle");  // the first state is the default
    Run(3);
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    Run(9);
    EXPECT_NEAR(a, 0.2f, 1e-4f);  // looped once
    EXPECT_NEAR(anim->NormalizedTime(), 1.2f, 1e-4f);

    anim->Play("show");
    EXPECT_EQ(anim->CurrentStateName(), "show");
    EXPECT_FLOAT_EQ(b, 0.0f);  // the start pose at once
    Run(2);
    EXPECT_NEAR(b, 0.4f, 1e-4f);
    anim->Play("show");  // again: from its start
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);

    Time::SetTimeScale(0.5f);
    Run(2);
    EXPECT_NEAR(b, 0.2f, 1e-4f);
    Time::SetTimeScale(1.0f);

    const int lines = Log::LineCount();
    anim->Play("missing");
    EXPECT_EQ(Log::LineCount(), lines + 1);
    EXPECT_EQ(anim->CurrentStateName(), "show");
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndStayUntilUsed) {
    float v = 0.0f;
    anim->AddState("stay", Ramp(&v, 1.0f, true));
    anim->AddState("show", Ramp(&v, 1.0f));
    anim->AddState("hide", Ramp(&v, 1.0f));
    anim->AddTransition("stay", "show", "show");
    anim->AddTransition("stay", "hide", "hide");
    anim->AddAnyStateTransition("stay", "reset", false);

    struct Step {
        std::vector<std::string> set;
        std::vector<std::string> reset;
        std::string state;  // after one frame
    };
    const Step steps[] = {
        {{}, {}, "stay"},
        {{"show"}, {}, "show"},
        {{"hide"}, {}, "show"},   // no transition from "show" on "hide": the trigger waits
        {{"reset"}, {}, "stay"},  // any state back to "stay"...
        {{}, {}, "hide"},         // ...where the waiting "hide" is used at once
        {{"reset"}, {}, "stay"},
        {{"show"}, {"show"}, "stay"},  // set and reset before the frame: nothing
        {{"reset"}, {}, "stay"},       // not to itself: the trigger stays set
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (const auto& t : steps[i].set) {
            anim->SetTrigger(t);
        }
        for (const auto& t : steps[i].reset) {
            anim->ResetTrigger(t);
        }
        rt.Frame(Runtime::kLongestTick);  // one tick: one transition at most
        EXPECT_EQ(anim->CurrentStateName(), steps[i].state) << "step " << i;
    }
    EXPECT_TRUE(anim->IsTriggerSet("reset"));
    anim->Rebind();
    EXPECT_FALSE(anim->IsTriggerSet("reset"));
    EXPECT_EQ(anim->CurrentStateName(), "stay");
}

TEST_F(AnimatorTest, ExitTimeHandsOverWithTheRestOfTheFrame) {
    float show = 0.0f;
    float idle = 0.0f;
    anim->AddState("idle", Ramp(&idle, 1.0f, true));
    anim->AddState("show", Ramp(&show, 0.25f));
    anim->AddExitTransition("show", "idle");
    anim->Play("show");
    Run(2);
    EXPECT_EQ(anim->CurrentStateName(), "show");
    EXPECT_NEAR(show, 0.8f, 1e-4f);
    Run(1);  // 0.3 s: the clip ended at 0.25 and idle has played 0.05 s
    EXPECT_EQ(anim->CurrentStateName(), "idle");
    EXPECT_NEAR(show, 1.0f, 1e-4f);
    EXPECT_NEAR(idle, 0.05f, 1e-4f);
    EXPECT_NEAR(anim->StateTime(), 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorIsFrozenWhereItIs) {
    float v = 0.0f;
    anim->AddState("show", Ramp(&v, 1.0f));
    Run(3);
    anim->SetEnabled(false);
    Run(4);
    EXPECT_NEAR(v, 0.3f, 1e-4f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.3f, 1e-4f);
    anim->Owner()->SetActive(false);
    anim->SetEnabled(true);
    Run(2);  // on an inactive object it is frozen as well
    EXPECT_NEAR(v, 0.3f, 1e-4f);
    anim->Owner()->SetActive(true);
    Run(2);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireOnceAsPlaybackPassesThem) {
    float v = 0.0f;
    std::vector<std::string> fired;
    AnimationClip clip = Ramp(&v, 0.5f);
    clip.AddEvent(0.0f, [&] { fired.push_back("start"); });
    clip.AddEvent(0.25f, [&] { fired.push_back("middle"); });
    // The way a label switches its own controller off when its animation is over.
    clip.AddEvent(0.5f, [&] {
        fired.push_back("end");
        anim->SetEnabled(false);
    });
    anim->AddState("play", std::move(clip));
    Run(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    Run(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle"}));
    Run(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_FALSE(anim->Enabled());

    fired.clear();
    anim->SetEnabled(true);
    anim->Play("play");
    anim->Advance(0.6f);  // one step over several events fires each once, in order
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle", "end"}));
}

TEST_F(AnimatorTest, LayersPlayTheirOwnStates) {
    float body = 0.0f;
    float glow = 0.0f;
    anim->AddState("idle", Ramp(&body, 1.0f));
    const int top = anim->AddLayer();
    anim->AddState("off", Ramp(&glow, 1.0f, false, 0.0f, 0.0f), top);
    anim->AddState("pulse", Ramp(&glow, 1.0f), top);
    anim->Play("pulse");  // found on the second layer
    Run(5);
    EXPECT_EQ(anim->CurrentStateName(0), "idle");
    EXPECT_EQ(anim->CurrentStateName(top), "pulse");
    EXPECT_NEAR(body, 0.5f, 1e-4f);
    EXPECT_NEAR(glow, 0.5f, 1e-4f);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {{Ease::Linear, 0.5f},    {Ease::Step, 0.0f},
                          {Ease::EaseIn, 0.25f},   {Ease::EaseOut, 0.75f},
                          {Ease::EaseInOut, 0.5f}, {Ease::OutBack, 1.0876975f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ApplyEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
        EXPECT_NEAR(ApplyEase(c.ease, 2.0f), 1.0f, 1e-6f);  // clamped
    }
}

TEST(TweenTest, StepsToItsEndAndStops) {
    float v = 0.0f;
    Tween t = Tween::Float(10.0f, 20.0f, 0.5f, [&](float x) { v = x; });
    EXPECT_TRUE(t.Step(0.25f));
    EXPECT_FLOAT_EQ(v, 15.0f);
    EXPECT_FALSE(t.Step(1.0f));
    EXPECT_FLOAT_EQ(v, 20.0f);
    EXPECT_TRUE(t.Done());
}

}  // namespace
}  // namespace arena
