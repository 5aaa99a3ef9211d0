#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Notices.h"
#include "platform/core/Prefab.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena {
namespace {

std::vector<std::string> gEvents;

// Records every lifecycle call with its object's name.
class Probe : public Component {
public:
    int setBeforeAwake = 0;
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = setBeforeAwake;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { gEvents.push_back(Owner()->Name() + "." + what); }
};

class Marker : public Component {};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    Runtime rt;
};

TEST_F(RuntimeTest, LifecycleRunsInOrderAndTicksFollowTheFlags) {
    // One physics step and one game tick per frame.
    constexpr float kStep = Runtime::kLongestTick;
    Time::SetFixedDeltaTime(kStep);
    GameObject* a = GameObject::Create("a");
    Probe* p = a->AddComponent<Probe>();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    gEvents.clear();
    rt.Frame(kStep);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    gEvents.clear();
    p->SetEnabled(false);
    rt.Frame(kStep);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnDisable"}));

    gEvents.clear();
    p->SetEnabled(true);
    a->SetActive(false);
    rt.Frame(kStep);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnEnable", "a.OnDisable"}));

    gEvents.clear();
    a->SetActive(true);
    GameObject::Destroy(a);
    EXPECT_FALSE(a->IsDestroyed()) << "destruction waits for the end of the frame";
    rt.Frame(kStep);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

// Notes its updates; the first one also runs a given action.
class Ticker : public Component {
public:
    std::function<void()> once;
    void Update() override {
        gEvents.push_back(Owner()->Name());
        if (once) {
            std::function<void()> action;
            action.swap(once);
            action();
        }
    }
};

// Ticks run in the order components were registered. One that a tick switches on is reached
// in that tick exactly when its place is still ahead; one switched off or hidden ahead is
// not; one added during the tick starts before the next.
TEST_F(RuntimeTest, ComponentsSwitchedDuringATickAreReachedOnlyWhenStillAhead) {
    std::vector<Ticker*> t;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        t.push_back(GameObject::Create(name)->AddComponent<Ticker>());
    }
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    t[0]->SetEnabled(false);
    t[3]->SetEnabled(false);
    rt.Frame(Runtime::kLongestTick);  // the frame's end drops their slots

    t[1]->once = [&] {
        t[0]->SetEnabled(true);  // behind: from the next tick on
        t[3]->SetEnabled(true);  // ahead
        t[2]->SetEnabled(false);
        t[4]->SetEnabled(false);
        t[4]->SetEnabled(true);
        t[5]->Owner()->SetActive(false);
        GameObject::Create("g")->AddComponent<Ticker>();
    };
    gEvents.clear();
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b", "d", "e"}));
    gEvents.clear();
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a", "b", "d", "e", "g"}));
}

// A resting component stays enabled but gets no ticks until woken; woken by one ticking
// before it, it gets that very tick; switching it off and on wakes it.
TEST_F(RuntimeTest, ARestingComponentSkipsTicksUntilWoken) {
    Ticker* waker = GameObject::Create("waker")->AddComponent<Ticker>();
    Ticker* sleeper = GameObject::Create("sleeper")->AddComponent<Ticker>();
    rt.Frame(Runtime::kLongestTick);
    sleeper->RestTicks();
    gEvents.clear();
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"waker"}));
    EXPECT_TRUE(sleeper->Enabled());

    waker->once = [&] { sleeper->WakeTicks(); };
    gEvents.clear();
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"waker", "sleeper"}));

    sleeper->RestTicks();
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    gEvents.clear();
    rt.Frame(Runtime::kLongestTick);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"waker", "sleeper"}));
}

TEST_F(RuntimeTest, InactiveObjectsAwakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(RuntimeTest, HierarchyQueriesReturnTheObjectFirstThenDepthFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* b = GameObject::Create("b", root);
    GameObject* b1 = GameObject::Create("b1", b);
    GameObject* c = GameObject::Create("c", root);
    Marker* m2 = b->AddComponent<Marker>();
    Marker* m4 = c->AddComponent<Marker>();
    Marker* m3 = b1->AddComponent<Marker>();
    Marker* m1 = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{m1, m2, m3, m4}));
    c->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{m1, m2, m3}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(b1->GetComponentInParent<Marker>(), m3);
    EXPECT_EQ(root->Find("b/b1"), b1);
    EXPECT_EQ(c->SiblingIndex(), 1);
}

// Slips of the code that builds a hierarchy: debug and sanitizer builds stop on each; a release
// build says so, answers null and leaves the tree as it was.
TEST_F(RuntimeTest, HierarchySlipsAreProgrammerErrorsAndLeaveTheTreeAsItWas) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    GameObject* grandchild = GameObject::Create("grandchild", child);
    root->AddComponent<Marker>();
    const struct {
        std::function<GameObject*()> slip;
        const char* what;
    } cases[] = {
        {[&] { child->SetParent(grandchild); return nullptr; }, "OBJECT child cannot become a child of its own descendant"},
        {[&] { return root->Child(1); }, "OBJECT root has no child 1"},
        {[&] { return root->Child(-1); }, "OBJECT root has no child -1"},
        {[&] { return root->ComponentAt(1) != nullptr ? root : nullptr; }, "OBJECT root has no component 1"},
        {[&] { return root->GetScene()->Root(3); }, "has no root 3"},
    };
    for (const auto& c : cases) {
        GameObject* answer = root;
        if (test::ExpectProgrammerError([&] { answer = c.slip(); }, c.what)) {
            EXPECT_EQ(answer, nullptr) << c.what;
        }
    }
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(grandchild->Parent(), child);
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->Find("child/grandchild"), grandchild);
}

TEST(RuntimeSlips, AnObjectMadeWithNoRuntimeIsAProgrammerError) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    GameObject* made = reinterpret_cast<GameObject*>(1);
    if (test::ExpectProgrammerError([&] { made = GameObject::Create("stray"); }, "OBJECT stray created with no runtime")) {
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(RuntimeTest, PrefabCopiesAwakeAfterTheirFieldsAreSet) {
    Prefab prefab("probe", [](GameObject* parent) {
        GameObject* o = GameObject::Create("copy", parent);
        Probe* p = o->AddComponent<Probe>();
        p->setBeforeAwake = 7;
        GameObject::Create("inner", o);
        return o;
    });
    GameObject* holder = GameObject::Create("holder");
    GameObject* copy = prefab.Instantiate(holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_EQ(copy->GetComponent<Probe>()->seenInAwake, 7);
    EXPECT_NE(copy->Find("inner"), nullptr);
}

TEST_F(RuntimeTest, FrameDeltaIsClampedScaledAndSplitIntoFixedSteps) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    Time::SetFixedDeltaTime(0.033f);
    Time::SetMaximumDeltaTime(0.1f);
    rt.Frame(0.5f);  // clamped to 0.1 s: three 0.033 s physics steps
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.FixedUpdate"), 3);

    gEvents.clear();
    Time::SetTimeScale(0.5f);
    rt.Frame(0.066f);  // 0.033 s of game time, plus the 0.001 s left over
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.033f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.FixedUpdate"), 1);
    EXPECT_NEAR(Time::Now(), 0.133, 1e-6);

    Time::SetTimeScale(0.0f);
    gEvents.clear();
    rt.Frame(0.05f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.Update"), 1);
}

// The engine's state belongs to a runtime: what one run leaves behind never reaches the
// next, and a runtime made inside another hands the outer one its state back untouched.
TEST(RuntimeState, EachRuntimeStartsCleanAndANestedOneLeavesTheOuterAlone) {
    {
        Runtime first;
        Time::SetTimeScale(0.25f);
        first.Frame(0.1f);
        Notices::Post("notice.saveFailed");
    }
    Runtime outer;
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FALSE(Notices::WasPosted("notice.saveFailed"));
    outer.Frame(0.05f);
    Time::SetTimeScale(2.0f);
    {
        Runtime inner;
        EXPECT_EQ(Time::FrameCount(), 0);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        inner.Frame(0.05f);
        inner.Frame(0.05f);
    }
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(&Runtime::CurrentState(), &outer.State());
}

// Watches the game time each tick and each drawing pass sees.
class Cadence : public Component {
public:
    std::vector<float> tickDeltas;
    std::vector<double> tickTimes;
    std::vector<double> callTimes;
    void Update() override {
        tickDeltas.push_back(Time::DeltaTime());
        tickTimes.push_back(Time::Now());
    }
    void Call() { callTimes.push_back(Time::Now()); }
};

class DrawProbe : public EngineSystem {
public:
    std::vector<float> drawDeltas;
    void OnFrameEnd() override { drawDeltas.push_back(Time::DeltaTime()); }
};

// A slow frame is played as several game ticks no longer than 1/60 s, so the
// game decides as often at 20 fps as at 60; it is drawn once with its whole delta.
TEST_F(RuntimeTest, SlowFramesPlayAsShortTicksAndDrawOnce) {
    auto* draw = rt.AddSystem(std::make_unique<DrawProbe>());
    Cadence* cadence = GameObject::Create("cadence")->AddComponent<Cadence>();
    cadence->Invoke("Call", 0.02f, &Cadence::Call);
    rt.Frame(0.0f);  // starts the component
    cadence->tickTimes.clear();
    cadence->tickDeltas.clear();
    draw->drawDeltas.clear();
    const double begin = Time::Now();

    rt.Frame(0.05f);
    ASSERT_EQ(cadence->tickDeltas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(cadence->tickDeltas[i], 0.05f / 3.0f, 1e-6f);
        EXPECT_NEAR(cadence->tickTimes[i] - begin, 0.05 * static_cast<double>(i + 1) / 3.0, 1e-6);
    }
    ASSERT_EQ(cadence->callTimes.size(), 1u);
    EXPECT_NEAR(cadence->callTimes[0] - begin, 0.1 / 3.0, 1e-6) << "the delayed call fires in the tick it fell due";
    EXPECT_EQ(draw->drawDeltas, (std::vector<float>{0.05f}));
    EXPECT_NEAR(Time::Now() - begin, 0.05, 1e-6);

    const struct {
        float delta;
        int ticks;
    } cases[] = {{1.0f / 60.0f, 1}, {0.0175f, 1}, {1.0f / 30.0f, 2}, {1.0f / 15.0f, 4}, {0.0f, 1}, {10.0f, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(Runtime::TicksFor(c.delta), c.ticks) << c.delta;
    }
}

// An object destroyed in one tick of a slow frame takes no part in the next.
TEST_F(RuntimeTest, DestructionTakesEffectBeforeTheNextTickOfTheFrame) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    rt.Frame(0.0f);
    gEvents.clear();
    GameObject::Destroy(a);
    rt.Frame(0.05f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.Update"), 1);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a.OnDestroy"), 1);
}

TEST_F(RuntimeTest, ScenesReplaceEachOtherButKeptObjectsSurvive) {
    rt.RegisterScene("one", [](Scene&) { GameObject::Create("first")->AddComponent<Probe>(); });
    rt.RegisterScene("two", [](Scene&) { GameObject::Create("second")->AddComponent<Probe>(); });
    std::vector<std::string> loaded;
    const int hook = rt.AddSceneLoadedHook([&](const Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    rt.LoadScene("one");
    GameObject* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    gEvents.clear();
    rt.LoadScene("two");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"first.OnDisable", "first.OnDestroy", "second.Awake",
                                                 "second.OnEnable"}));
    EXPECT_EQ(rt.Find("kept"), kept);
    EXPECT_EQ(rt.ActiveScene()->BuildIndex(), 1);
    rt.RemoveSceneLoadedHook(hook);
    rt.LoadScene("one");
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two"}));
}

TEST_F(RuntimeTest, AsyncLoadWaitsForActivation) {
    rt.RegisterScene("base", [](Scene&) {});
    rt.RegisterScene("next", [](Scene&) { GameObject::Create("marker"); });
    rt.LoadScene("base");
    auto load = rt.LoadSceneAsync("next");
    load->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) {
        rt.Frame(0.1f);
    }
    EXPECT_FALSE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(rt.ActiveScene()->Name(), "base");
    load->allowSceneActivation = true;
    rt.Frame(0.1f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(rt.Find("marker"), nullptr);
}

// --- Delayed calls -----------------------------------------------------------

class Timer : public Component {
public:
    std::vector<double> ticks;
    std::vector<double> pings;
    void Tick() { ticks.push_back(Time::Now()); }
    void Ping() { pings.push_back(Time::Now()); }
};

class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer = GameObject::Create("timer")->AddComponent<Timer>();
    }
    void Run(double seconds, float dt = 0.01f) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            rt.Frame(dt);
        }
    }
    Runtime rt;
    Timer* timer = nullptr;
};

TEST_F(InvokeTest, DelayedCallFiresOnceAndCanBeCancelled) {
    timer->Invoke("Ping", 0.5f, &Timer::Ping);
    EXPECT_TRUE(timer->IsInvoking("Ping"));
    EXPECT_FALSE(timer->IsInvoking("Tick"));
    Run(0.45);
    EXPECT_TRUE(timer->pings.empty());
    Run(0.1);
    ASSERT_EQ(timer->pings.size(), 1u);
    EXPECT_GE(timer->pings[0], 0.5 - 1e-6);
    EXPECT_FALSE(timer->IsInvoking("Ping"));

    timer->Invoke("Ping", 0.2f, &Timer::Ping);
    timer->Invoke("Tick", 0.2f, &Timer::Tick);
    timer->CancelInvoke("Ping");
    EXPECT_FALSE(timer->IsInvoking("Ping"));
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    timer->CancelInvoke();
    EXPECT_FALSE(timer->IsInvoking());
    Run(0.5);
    EXPECT_EQ(timer->pings.size(), 1u);
    EXPECT_TRUE(timer->ticks.empty());
}

// A name longer than the scheduler keeps is the code's own slip: debug and sanitizer builds
// stop on it; a release build says so and keeps the call under the cut name.
TEST_F(InvokeTest, ANameLongerThanTheSchedulerKeepsIsAProgrammerError) {
    const std::string longName(60, 'x');
#ifdef NDEBUG
    test::LogCapture log;
    timer->Invoke(longName, 0.1f, &Timer::Ping);
    EXPECT_EQ(log.Matching("PROGRAMMER ERROR INVOKE name longer than 47").size(), 1u);
    Run(0.2);
    EXPECT_EQ(timer->pings.size(), 1u);
#else
    EXPECT_DEATH(timer->Invoke(longName, 0.1f, &Timer::Ping), "INVOKE name longer than 47");
#endif
}

TEST_F(InvokeTest, RepeatingCallWithFirstDelayZeroFiresAtOnceThenEveryInterval) {
    timer->InvokeRepeating("Tick", 0.0f, 1.0f, &Timer::Tick);
    rt.Frame(0.01f);
    ASSERT_EQ(timer->ticks.size(), 1u);
    Run(3.0);
    EXPECT_EQ(timer->ticks.size(), 4u);  // at 0, 1, 2, 3
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    timer->CancelInvoke("Tick");
    Run(2.0);
    EXPECT_EQ(timer->ticks.size(), 4u);
}

TEST_F(InvokeTest, CallsCountGameTimeUnderTheTimeScale) {
    Time::SetTimeScale(0.5f);
    timer->Invoke("Ping", 1.0f, &Timer::Ping);
    Run(1.9);  // 0.95 s of game time
    EXPECT_TRUE(timer->pings.empty());
    Run(0.2);
    EXPECT_EQ(timer->pings.size(), 1u);
}

// Many calls at few distinct times, half of them cancelled (enough to make the scheduler
// clear its queue of them) and one added from inside a call: they run earliest first, ties
// in the order they were scheduled, each once.
TEST(InvokeScheduler, CallsRunEarliestFirstAndTiesInTheOrderScheduled) {
    InvokeScheduler scheduler;
    Component kept;
    Component dropped;
    std::vector<int> ran;
    std::vector<std::pair<double, int>> expected;
    constexpr int kCalls = 300;
    for (int i = 0; i < kCalls; ++i) {
        const double due = static_cast<double>((i * 7919) % 13) * 0.1;
        Component* target = i % 2 == 0 ? &kept : &dropped;
        scheduler.Add(target, i % 4 == 1 ? "drop" : "keep", due, -1.0f, nullptr, [&ran, i] { ran.push_back(i); });
        if (i % 4 != 1) {
            expected.emplace_back(due, i);
        }
    }
    scheduler.Cancel(&dropped, "drop");
    EXPECT_EQ(scheduler.PendingCount(), static_cast<int>(expected.size()));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A call at the sixth time step schedules one more then: it runs after every earlier-scheduled tie.
    const double sixth = 6 * 0.1;
    bool added = false;
    scheduler.Add(&kept, "late", sixth, -1.0f, nullptr, [&] {
        ran.push_back(-1);
        if (!added) {
            added = true;
            scheduler.Add(&kept, "echo", sixth, -1.0f, nullptr, [&ran] { ran.push_back(-2); });
        }
    });

    std::vector<int> wanted;
    for (const auto& [due, i] : expected) {
        if (due > 0.65) {
            break;
        }
        wanted.push_back(i);
    }
    wanted.push_back(-1);
    wanted.push_back(-2);
    scheduler.RunDue(0.65);
    EXPECT_EQ(ran, wanted);

    for (const auto& [due, i] : expected) {
        if (due > 0.65) {
            wanted.push_back(i);
        }
    }
    scheduler.RunDue(2.0);
    EXPECT_EQ(ran, wanted);
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(InvokeTest, DestroyedComponentsLoseTheirCalls) {
    timer->InvokeRepeating("Tick", 0.1f, 0.1f, &Timer::Tick);
    GameObject::Destroy(timer->Owner());
    rt.Frame(0.01f);
    EXPECT_EQ(rt.Invokes().PendingCount(), 0);
    Run(0.5);  // nothing may call into the freed component
}

}  // namespace
}  // namespace arena
