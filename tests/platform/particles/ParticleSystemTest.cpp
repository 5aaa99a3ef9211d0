/*
 * Plays particle systems through a real runtime and checks what a caller can read back: counts,
 * playback state, and the position, velocity, colour and size of the particles. A test usually
 * builds an effect, makes a system from it, starts it with Play or Emit, runs frames and then
 * compares. Counts come from rate times elapsed time, so rates and lifetimes are picked to keep
 * births and deaths away from the moments of checking. Further tests compare whole runs with each
 * other: split against unsplit frames, drawn against undrawn systems, and a replay against a fresh
 * copy.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "ParticleSystemTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleWorld.h"

namespace arena {
namespace {

using test::MakeSystem;
using test::RunFor;
using test::StillEffect;

// GoogleTest builds the fixture anew for each test, so no system or clock time carries over from
// one to the next.
class ParticleSystemTest : public ::testing::Test {
protected:
    Runtime rt;
};

// The cosine of 30 degrees less a little slack for rounding. A unit direction whose y is at least
// this lies within 30 degrees of straight up, the angle the shape test gives its cones.
const float kCos30 = 0.8660254f - 1e-5f;

// Instance positions are in the system's simulation space, and the render matrix takes them to the
// scene. The w of 1 lets the matrix's translation count; velocities go through its 3x3 part
// instead, since a direction must not be shifted.
glm::vec3 WorldPosition(const ParticleSystem& ps, int index) {
    return glm::vec3(ps.RenderMatrix() * glm::vec4(ps.Instances()[index].position, 1.0f));
}

TEST_F(ParticleSystemTest, BurstsFireOncePerPlayAndEveryLoop) {
    ParticleEffect e = StillEffect();
    e.main.looping = false;
    // A burst is its time, its count, and optionally its number of cycles and the gap between
    // them. The second one therefore gives 5 particles at 0.5 s and 5 more at 0.6 s.
    e.emission.bursts = {{0.0f, 10}, {0.5f, 5, 2, 0.1f}};
    ParticleSystem* ps = MakeSystem("burst", e);

    ps->Play();
    rt.Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 10) << "the burst at 0 fires in the frame of Play";
    RunFor(rt, 0.4f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    RunFor(rt, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 20) << "two cycles of 5, at 0.5 and 0.6";
    // This brings the clock to 1.15 s, past the end of the cycle. With looping off nothing more is
    // emitted, but the earlier particles are still there.
    RunFor(rt, 0.5f);
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "a finished cycle plays on while its particles live";

    // The cycle is over, so this Play starts it from 0 and the first burst fires again: 20 + 10.
    // The Play at 0.25 s of the new cycle changes nothing, and the two later bursts bring the
    // total to 40 once the cycle passes 0.6 s.
    ps->Play();
    rt.Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 30) << "a finished cycle starts again";
    RunFor(rt, 0.2f);
    ps->Play();  // mid-cycle: keeps playing, no second burst at 0
    RunFor(rt, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 30);
    RunFor(rt, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 40);

    e.main.looping = true;
    e.emission.bursts = {{0.0f, 3}};
    ParticleSystem* loop = MakeSystem("loop", e);
    loop->Play();
    RunFor(rt, 3.05f);
    EXPECT_EQ(loop->ParticleCount(), 12) << "bursts at 0, 1, 2 and 3 s";
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    // Both limits are raised so that a frame of 0.5 s counts in full and is taken as one step. A
    // lower limit would cut or divide the frame, and the samples would not fall at exactly half
    // and full life.
    Time::SetMaximumDeltaTime(1.0f);
    Time::SetMaximumParticleDeltaTime(0.5f);
    ParticleEffect e = StillEffect();
    e.main.startLifetime = {1.0f, 1.0f};
    e.main.startSize = {2.0f, 2.0f};
    e.main.startColor = {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}};
    e.colorOverLifetime.enabled = true;
    e.colorOverLifetime.gradient = Gradient(
        {{0.0f, {1, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve({{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}});
    ParticleSystem* ps = MakeSystem("fade", e);
    ps->Emit(1);

    struct Sample {
        const char* when;
        glm::vec4 color;  // the gradient times the start colour
        float size;
    };
    // At half-life the gradient's alpha is 0.5, times the start alpha of 0.5 gives 0.25, and the
    // curve's 3 times the start size of 2 gives 6. The last sample is taken at age 1.0, equal to
    // the lifetime: the particle is still listed then and goes in the frame after.
    const Sample samples[] = {
        {"birth", {1, 0, 0, 0.5f}, 2.0f},
        {"half-life", {0, 1, 0, 0.25f}, 6.0f},
        {"end of life", {0, 0, 1, 0.0f}, 0.0f},
    };
    for (const Sample& s : samples) {
        ASSERT_EQ(ps->ParticleCount(), 1) << s.when;
        const ParticleInstance& p = ps->Instances()[0];
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(p.color[c], s.color[c], 1e-5f) << s.when << " channel " << c;
        }
        EXPECT_NEAR(p.size, s.size, 1e-5f) << s.when;
        rt.Frame(0.5f);
    }
    EXPECT_EQ(ps->ParticleCount(), 0) << "gone once its life is over";
}

TEST_F(ParticleSystemTest, GravityPullsDownInTheSceneWhateverTheObjectsTurn) {
    struct Case {
        float modifier;
        bool upsideDownLocal;  // a local system on an object turned over still falls in the scene
    };
    const Case cases[] = {
        {0.0f, false}, {1.0f, false}, {2.0f, false}, {-0.5f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        ParticleEffect e = StillEffect();
        e.main.gravityModifier = c.modifier;
        e.main.simulationSpace =
            c.upsideDownLocal ? ParticleSimulationSpace::Local : ParticleSimulationSpace::World;
        ParticleSystem* ps = MakeSystem("gravity", e);
        if (c.upsideDownLocal) {
            // Half a turn about X makes the object's own down point up in the scene. Gravity
            // applied along the object's axes would then lift the particle, which the world-space
            // checks below would show.
            ps->Owner()->SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
        }
        ps->Emit(1);
        RunFor(rt, 0.3f, 0.03f);
        const float t = 0.3f;
        // The closed formula for a free fall, 0.44 units for modifier 1 after 0.3 s. A fall added
        // up in ten steps misses it by about a tenth, hence the 15 percent allowed on the
        // position; the velocity grows evenly, so its tolerance can be tight. The extra 1e-6
        // leaves room for rounding when the modifier is 0.
        const float expectedFall = 0.5f * 9.81f * c.modifier * t * t;
        const float y = WorldPosition(*ps, 0).y;
        const glm::vec3 worldVelocity = glm::mat3(ps->RenderMatrix()) * ps->Instances()[0].velocity;
        EXPECT_NEAR(worldVelocity.y, -9.81f * c.modifier * t, 1e-4f) << "modifier " << c.modifier;
        EXPECT_NEAR(y, -expectedFall, std::abs(expectedFall) * 0.15f + 1e-6f)
            << "modifier " << c.modifier;
        GameObject::Destroy(ps->Owner());
        // A frame of no length lets the destroyed object pass through a frame without moving time
        // on before the next case.
        rt.Frame(0.0f);
    }
}

// One run of a busy effect (bursts, rates over time and distance, gravity,
// drag, a moving emitter), frame by frame: each entry is a frame's delta and
// the emitter's x at its end.
std::vector<ParticleInstance> RunBusyEffect(const std::vector<std::pair<float, float>>& frames,
                                            float maxStep) {
    // A runtime of its own gives each run the same starting point. Together with the fixed seed
    // below, this leaves the frame split as the difference between two runs.
    Runtime rt;
    Time::SetMaximumParticleDeltaTime(maxStep);
    ParticleEffect e;
    e.main.randomSeed = 42;
    e.main.startLifetime = {1.0f, 2.0f};
    e.main.startSpeed = {1.0f, 3.0f};
    e.main.startSize = {0.5f, 1.0f};
    e.main.gravityModifier = 1.0f;
    e.main.simulationSpace = ParticleSimulationSpace::World;
    e.main.playOnAwake = false;
    e.emission.rateOverTime = 50.0f;
    e.emission.rateOverDistance = 4.0f;
    e.emission.bursts = {{0.0f, 5}};
    e.shape.type = ParticleShapeType::Sphere;
    e.shape.radius = 0.5f;
    e.damping.drag = 0.5f;
    e.colorOverLifetime.enabled = true;
    e.colorOverLifetime.gradient = Gradient::Between({1, 1, 0, 1}, {1, 0, 0, 0});
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = ParticleCurve::Linear(1.0f, 0.0f);
    e.rotationOverLifetime.angularVelocity = {-3.0f, 3.0f};
    ParticleSystem* ps = test::MakeSystem("busy", e);
    ps->Play();
    for (const auto& [dt, x] : frames) {
        // The object is moved before the frame runs, so the system sees the whole distance since
        // the last frame and lays its distance-based particles along it.
        ps->Owner()->SetPosition({x, 0.0f, 0.0f});
        rt.Frame(dt);
    }
    // The particles are copied out, because the system and its pool do not outlive the local
    // runtime.
    return {ps->Instances(), ps->Instances() + ps->ParticleCount()};
}

TEST(ParticleStepTest, ALongFrameIsSplitIntoSteps) {
    // Frames shorter than one game tick, so the system's own split is what is tried.
    const auto oneFrame = RunBusyEffect({{0.016f, 2.0f}}, 0.004f);
    // With steps of at most 0.004 s, the 0.016 s frame becomes four steps. Moving the emitter 0.5
    // units in each of these short frames matches the path of the long one only if the long
    // frame's movement is divided among its steps too.
    const auto fourFrames =
        RunBusyEffect({{0.004f, 0.5f}, {0.004f, 1.0f}, {0.004f, 1.5f}, {0.004f, 2.0f}}, 0.004f);
    ASSERT_EQ(oneFrame.size(), fourFrames.size());
    // Guards against comparing next to nothing: the burst gives 5 particles and 2 units at 4 per
    // unit give 8 more, before the rate over time adds its share.
    ASSERT_GT(oneFrame.size(), 10u);
    for (size_t i = 0; i < oneFrame.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            // Exact equality is meant, not nearness: both runs must do the same arithmetic in the
            // same order and draw the same random numbers.
            EXPECT_EQ(oneFrame[i].position[a], fourFrames[i].position[a]) << "particle " << i;
            EXPECT_EQ(oneFrame[i].velocity[a], fourFrames[i].velocity[a]) << "particle " << i;
        }
        EXPECT_EQ(oneFrame[i].color, fourFrames[i].color) << "particle " << i;
        EXPECT_EQ(oneFrame[i].size, fourFrames[i].size) << "particle " << i;
        EXPECT_EQ(oneFrame[i].rotation, fourFrames[i].rotation) << "particle " << i;
    }

    // The same frame in one step of 0.016 s comes out differently: the split is what made them agree.
    const auto oneStep = RunBusyEffect({{0.016f, 2.0f}}, 0.016f);
    ASSERT_FALSE(oneStep.empty());
    float largest = 0.0f;
    // The two step sizes need not end with equally many particles, so the comparison stops at the
    // shorter list.
    for (size_t i = 0; i < std::min(oneStep.size(), oneFrame.size()); ++i) {
        largest = std::max(largest, glm::length(oneStep[i].position - oneFrame[i].position));
    }
    EXPECT_GT(largest, 1e-3f);
}

// A family of three looping systems, each on the child object of the last.
class ParticleFamilyTest : public ParticleSystemTest {
protected:
    // Starts the family through its root and leaves it one second into the cycle with 10 particles
    // in each system. The lifetime must be longer than that second, or some would already be gone.
    // ASSERT needs a function that returns nothing, so the systems are handed over in the fields.
    void Make(float lifetime) {
        // 10.5 a second: whole-second counts fall between two particles, clear of rounding.
        ParticleEffect e = StillEffect();
        e.emission.rateOverTime = 10.5f;
        e.main.startLifetime = {lifetime, lifetime};
        e.main.startSpeed = {1.0f, 1.0f};
        root = MakeSystem("root", e);
        child = MakeSystem("child", e, root->Owner());
        grandchild = MakeSystem("grandchild", e, child->Owner());
        root->Play();
        RunFor(rt, 1.0f);
        for (ParticleSystem* s : All()) {
            ASSERT_EQ(s->ParticleCount(), 10) << s->Owner()->Name() << " plays with its parent";
        }
    }
    std::vector<ParticleSystem*> All() const { return {root, child, grandchild}; }

    ParticleSystem* root = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystem* grandchild = nullptr;
};

TEST_F(ParticleFamilyTest, PauseFreezesParticlesAndEmissionUntilPlay) {
    Make(10.0f);
    // Copied by value, since the instance it comes from keeps changing as the system runs.
    const glm::vec3 before = grandchild->Instances()[0].position;
    root->Pause();
    RunFor(rt, 1.0f);
    for (ParticleSystem* s : All()) {
        EXPECT_TRUE(s->IsPaused()) << s->Owner()->Name();
        EXPECT_FALSE(s->IsPlaying()) << s->Owner()->Name();
        EXPECT_TRUE(s->IsAlive()) << s->Owner()->Name();
        EXPECT_EQ(s->ParticleCount(), 10) << s->Owner()->Name();
    }
    EXPECT_EQ(grandchild->Instances()[0].position, before);

    root->Play();
    // The second spent paused does not count: 1.5 s of emission at 10.5 per second is 15.75, so 15
    // are out. A system that caught up on the pause would have 26.
    RunFor(rt, 0.5f);
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 15) << s->Owner()->Name() << " resumes its cycle";
    }
    // The oldest particle still has index 0, as none has died, and at speed 1 it climbs about 0.5
    // in the half second.
    EXPECT_GT(grandchild->Instances()[0].position.y, before.y + 0.4f);
}

// With a life of 1.5 s the first particle, born near 0.1 s, dies near 1.6 s, and the tenth, born
// near 0.95 s, dies near 2.45 s. The checks at 1.25 s and 2.55 s fall before the first death and
// after the last.
TEST_F(ParticleFamilyTest, StopEndsEmissionAndLetsParticlesLiveOut) {
    Make(1.5f);
    root->Stop();
    for (ParticleSystem* s : All()) {
        EXPECT_FALSE(s->IsEmitting()) << s->Owner()->Name();
        EXPECT_TRUE(s->IsAlive()) << s->Owner()->Name();
    }
    RunFor(rt, 0.25f);
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 10) << s->Owner()->Name() << " still flying, none added";
    }
    RunFor(rt, 1.3f);
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 0) << s->Owner()->Name();
        EXPECT_TRUE(s->IsStopped()) << s->Owner()->Name();
    }
    EXPECT_FALSE(root->IsAlive());
}

// A paused or finished system waits out of the frame's ticks; whatever sets it going again
// brings it back, or its particles would hang in the air.
TEST_F(ParticleFamilyTest, SystemsWaitingOutOfTheTicksMoveAgainWhenStoppedOrGivenParticles) {
    Make(1.5f);
    root->Pause();
    RunFor(rt, 0.5f);
    for (ParticleSystem* s : All()) {
        EXPECT_TRUE(s->TicksResting()) << s->Owner()->Name();
    }
    // The stop comes while the systems are paused and out of the ticks. Their particles must begin
    // to age again, which the empty count after 1.6 s shows, since none had more than 1.5 s left.
    root->Stop();
    RunFor(rt, 1.6f);
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 0) << s->Owner()->Name() << " lived out after the stop";
        EXPECT_TRUE(s->IsStopped()) << s->Owner()->Name();
    }
    // One more short run gives the emptied systems time to leave the ticks, so that Emit meets a
    // resting system. Emit alone has to bring it back, as there is no Play here.
    RunFor(rt, 0.1f);
    ASSERT_TRUE(grandchild->TicksResting());
    grandchild->Emit(3);
    RunFor(rt, 1.6f);
    EXPECT_EQ(grandchild->ParticleCount(), 0) << "emitted particles live out too";
}

TEST_F(ParticleFamilyTest, StopAndClearEmptiesAndClearKeepsPlaying) {
    Make(10.0f);
    root->Clear();
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 0) << s->Owner()->Name();
        EXPECT_TRUE(s->IsEmitting()) << s->Owner()->Name();
    }
    // Clearing leaves the emission clock alone: it goes from 1.0 to 1.5 s, and the total due rises
    // from 10 to 15, which gives the 5 new particles.
    RunFor(rt, 0.5f);
    EXPECT_EQ(grandchild->ParticleCount(), 5) << "a cleared system emits on";

    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
    RunFor(rt, 0.5f);
    for (ParticleSystem* s : All()) {
        EXPECT_EQ(s->ParticleCount(), 0) << s->Owner()->Name();
        EXPECT_TRUE(s->IsStopped()) << s->Owner()->Name();
    }
}

TEST_F(ParticleFamilyTest, WithoutChildrenOnlyTheSystemItselfIsTouched) {
    Make(10.0f);
    // Stands for a count equal to the one before the action; -1 can never be a real count.
    constexpr int kUnchanged = -1;
    struct Case {
        const char* name;
        void (*act)(ParticleSystem&);
        int childAfter;  // the child's count 0.2 s later
    };
    // The cases run in this order on one family, so each starts from what the last one left. After
    // StopAndClear the child starts a new cycle, and 0.2 s at 10.5 per second gives the 2 expected
    // of Clear.
    const Case cases[] = {
        {"Pause", [](ParticleSystem& s) { s.Pause(false); }, kUnchanged},
        {"Stop", [](ParticleSystem& s) { s.Stop(false); }, kUnchanged},
        {"StopAndClear",
         [](ParticleSystem& s) { s.Stop(false, ParticleStopBehavior::StopEmittingAndClear); }, 0},
        {"Clear", [](ParticleSystem& s) { s.Clear(false); }, 2},
    };
    for (const Case& c : cases) {
        // Brings the child back from the pause or stop of the case before. The grandchild was
        // never halted and simply plays on.
        child->Play();
        const int childBefore = child->ParticleCount();
        const int grandchildBefore = grandchild->ParticleCount();
        c.act(*child);
        RunFor(rt, 0.2f);
        // The grandchild's total due goes 10.5, 12.6, 14.7, 16.8, 18.9 over the four cases, so
        // whole particles rise by exactly 2 each time. Being held up by the child's pause or stop
        // would break that.
        EXPECT_EQ(grandchild->ParticleCount(), grandchildBefore + 2)
            << c.name << " reached the grandchild";
        EXPECT_EQ(child->ParticleCount(), c.childAfter == kUnchanged ? childBefore : c.childAfter)
            << c.name;
        EXPECT_TRUE(root->IsEmitting()) << c.name << " reached the parent";
    }
    // Playing the child alone does not start a stopped parent.
    root->Stop(false);
    child->Stop(false);
    child->Play(false);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, StartColourAndGradientSetInPlayTakeEffect) {
    ParticleEffect e = StillEffect();
    e.emission.rateOverTime = 10.5f;
    ParticleSystem* ps = MakeSystem("tint", e);
    ps->Play();
    RunFor(rt, 0.5f);
    // Nothing dies during this test and new particles go to the end of the list, so indices below
    // this count stay the ones born before the tint.
    const int white = ps->ParticleCount();
    ASSERT_EQ(white, 5);
    ps->SetStartColor({1, 0, 0, 1});
    RunFor(rt, 0.5f);
    ASSERT_EQ(ps->ParticleCount(), 10);
    for (int i = 0; i < ps->ParticleCount(); ++i) {
        const glm::vec4 expected = i < white ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1);
        EXPECT_EQ(ps->Instances()[i].color, expected)
            << "particle " << i << ": only new particles take the tint";
    }

    // No frame runs between this call and the check, so the new gradient must be applied to living
    // particles at once. It multiplies the colour a particle was born with: red times (0.5, 0.5,
    // 1, 0.5) gives (0.5, 0, 0, 0.5).
    ps->SetColorOverLifetime(Gradient::Solid({0.5f, 0.5f, 1.0f, 0.5f}));
    for (int i = 0; i < ps->ParticleCount(); ++i) {
        const glm::vec4 expected =
            i < white ? glm::vec4(0.5f, 0.5f, 1, 0.5f) : glm::vec4(0.5f, 0, 0, 0.5f);
        EXPECT_EQ(ps->Instances()[i].color, expected)
            << "particle " << i << ": the gradient applies to all at once";
    }
    // Another frame must leave the colour as it is. Multiplying the gradient into the shown colour
    // again would take 0.5 down to 0.25.
    rt.Frame(0.05f);
    EXPECT_EQ(ps->Instances()[0].color, glm::vec4(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(ps->StartColor(), glm::vec4(1, 0, 0, 1));
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheObject) {
    ParticleEffect e = StillEffect();
    e.main.startSpeed = {2.0f, 2.0f};
    // A cone with no radius and no angle sends its particles from the object's origin straight
    // along the object's up, so their paths can be worked out exactly.
    e.shape.enabled = true;
    e.shape.type = ParticleShapeType::Cone;
    e.shape.radius = 0.0f;
    e.shape.angle = 0.0f;
    ParticleSystem* local = MakeSystem("local", e);
    e.main.simulationSpace = ParticleSimulationSpace::World;
    ParticleSystem* world = MakeSystem("world", e);
    local->Emit(1);
    world->Emit(1);

    // Quarter turn about Z: the object's up points along world -X.
    const glm::quat turn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    for (ParticleSystem* s : {local, world}) {
        s->Owner()->SetPosition({10, 0, 0});
        s->Owner()->SetRotation(turn);
    }
    // At speed 2 a particle covers 0.1 in this frame. The world one goes from the origin to (0,
    // 0.1, 0); the local one has the same offset turned to (-0.1, 0, 0) and carried to x = 10,
    // hence 9.9.
    rt.Frame(0.05f);
    const glm::vec3 localAt = WorldPosition(*local, 0);
    const glm::vec3 worldAt = WorldPosition(*world, 0);
    EXPECT_NEAR(glm::distance(worldAt, {0.0f, 0.1f, 0.0f}), 0.0f, 1e-5f)
        << "left behind, still heading up";
    EXPECT_NEAR(glm::distance(localAt, {9.9f, 0.0f, 0.0f}), 0.0f, 1e-5f)
        << "carried and turned with the object";

    world->Emit(1);
    EXPECT_NEAR(glm::distance(WorldPosition(*world, 1), {10, 0, 0}), 0.0f, 1e-5f)
        << "born at the moved emitter";
    EXPECT_NEAR(glm::distance(world->Instances()[1].velocity, {-2, 0, 0}), 0.0f, 1e-5f)
        << "heading along the turned emitter's up";
}

TEST_F(ParticleSystemTest, RatesSpreadParticlesOverTimeAndAlongThePath) {
    // Long steps: five particles a step, each born at its own moment and aged by the rest of the
    // step.
    Time::SetMaximumParticleDeltaTime(0.25f);
    ParticleEffect e = StillEffect();
    e.emission.rateOverTime = 20.0f;
    e.main.startSpeed = {1.0f, 1.0f};
    ParticleSystem* timed = MakeSystem("timed", e);
    timed->Play();
    // Four frames of 0.25 s at 20 per second make 20 particles. At speed 1 height equals age, so
    // neighbours must be 0.05 apart; births bunched at the step's start would give gaps of 0
    // within a step and 0.25 between steps.
    RunFor(rt, 1.0f, 0.25f);
    ASSERT_EQ(timed->ParticleCount(), 20);
    for (int i = 1; i < timed->ParticleCount(); ++i) {
        const float ageGap =
            timed->Instances()[i - 1].position.y - timed->Instances()[i].position.y;
        EXPECT_NEAR(ageGap, 0.05f, 1e-4f)
            << "particle " << i << " is 1/20 s younger than the one before";
    }

    // Shorter steps now, so that a 0.05 s frame takes more than one and the distance covered has
    // to be shared out among them.
    Time::SetMaximumParticleDeltaTime(0.03f);
    e.main.startSpeed = {0.0f, 0.0f};
    e.emission.rateOverTime = 0.0f;
    e.emission.rateOverDistance = 2.0f;
    e.main.simulationSpace = ParticleSimulationSpace::World;
    ParticleSystem* trail = MakeSystem("trail", e);
    trail->Play();
    rt.Frame(0.05f);
    EXPECT_EQ(trail->ParticleCount(), 0) << "standing still lays nothing";
    // 5 units in two frames: the particles lie evenly along the path, not in two clumps.
    trail->Owner()->SetPosition({2.5f, 0, 0});
    // 2.5 units at 2 per unit lay 5 particles in this frame, at x = 0.5 to 2.5, and the next frame
    // continues at 3.0 without a gap or a double at the join.
    rt.Frame(0.05f);
    trail->Owner()->SetPosition({5.0f, 0, 0});
    rt.Frame(0.05f);
    ASSERT_EQ(trail->ParticleCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(trail->Instances()[i].position.x, 0.5f * static_cast<float>(i + 1), 1e-4f)
            << "particle " << i;
    }

    // A trail stopped, then moved far away and played again in one go (a respawn), starts at its
    // new place.
    trail->Stop();
    rt.Frame(0.05f);
    trail->Owner()->SetPosition({100.0f, 0, 0});
    // Play has to take the present position as the start of the path. Measured from the old place,
    // the jump from 5 to 100 would lay about 190 particles; instead only the last unit, from 100
    // to 101, adds its 2.
    trail->Play();
    rt.Frame(0.05f);
    trail->Owner()->SetPosition({101.0f, 0, 0});
    rt.Frame(0.05f);
    ASSERT_EQ(trail->ParticleCount(), 12);
    for (int i = 10; i < 12; ++i) {
        EXPECT_GT(trail->Instances()[i].position.x, 100.0f) << "no streak across the gap";
    }
}

TEST_F(ParticleSystemTest, ShapesEmitInsideThemselvesAndHeadTheirWay) {
    struct Case {
        const char* name;
        ParticleShapeType type;
        float radius;
        float thickness;
        // Tells whether a particle's place and direction suit the shape. These are plain function
        // pointers, so the lambdas capture nothing and repeat the radius, angle and box size as
        // literals; a change to one of those values has to be made in both places.
        bool (*fits)(const glm::vec3& p, const glm::vec3& dir);
    };
    const Case cases[] = {
        {"sphere volume", ParticleShapeType::Sphere, 2.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             return glm::length(p) <= 2.0f + 1e-4f && glm::dot(glm::normalize(p), d) > 0.999f;
         }},
        {"sphere surface", ParticleShapeType::Sphere, 2.0f, 0.0f,
         [](const glm::vec3& p, const glm::vec3&) {
             return std::abs(glm::length(p) - 2.0f) < 1e-4f;
         }},
        {"hemisphere", ParticleShapeType::Hemisphere, 1.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             return p.y >= 0.0f && d.y >= 0.0f && glm::length(p) <= 1.0001f;
         }},
        {"cone", ParticleShapeType::Cone, 1.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             return p.y == 0.0f && glm::length(p) <= 1.0001f && d.y >= kCos30;
         }},
        {"point cone", ParticleShapeType::Cone, 0.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             return p == glm::vec3(0.0f) && d.y >= kCos30;
         }},
        {"circle", ParticleShapeType::Circle, 3.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             // Close to the centre the direction outwards is lost to rounding, so it is only
             // compared beyond a small distance.
             return p.y == 0.0f && d.y == 0.0f && glm::length(p) <= 3.0001f &&
                    (glm::length(p) < 1e-3f || glm::dot(glm::normalize(p), d) > 0.999f);
         }},
        {"box", ParticleShapeType::Box, 0.0f, 1.0f,
         [](const glm::vec3& p, const glm::vec3& d) {
             // The box size of 2, 4 and 6 is the full width, so positions reach 1, 2 and 3 either
             // side of the centre.
             return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 2.0f && std::abs(p.z) <= 3.0f &&
                    d == glm::vec3(0, 1, 0);
         }},
    };
    for (const Case& c : cases) {
        ParticleEffect e = StillEffect();
        // Emit stops at the size of the pool, so the pool must hold the whole sample.
        e.main.maxParticles = 400;
        e.main.startSpeed = {1.0f, 1.0f};
        e.shape.enabled = true;
        e.shape.type = c.type;
        e.shape.radius = c.radius;
        e.shape.radiusThickness = c.thickness;
        e.shape.angle = 30.0f;
        e.shape.boxSize = {2, 4, 6};
        ParticleSystem* ps = MakeSystem(c.name, e);
        ps->Emit(400);
        ASSERT_EQ(ps->ParticleCount(), 400);
        int inner = 0;
        // Holds the smallest upward part of a direction seen so far. At speed 1 the velocity is
        // the direction itself, so this is the cosine of the widest angle from straight up.
        float widest = 1.0f;
        for (int i = 0; i < 400; ++i) {
            const ParticleInstance& p = ps->Instances()[i];
            ASSERT_TRUE(c.fits(p.position, p.velocity)) << c.name << " particle " << i;
            inner += glm::length(p.position) < 0.5f * c.radius ? 1 : 0;
            widest = std::min(widest, p.velocity.y);
        }
        if (c.type == ParticleShapeType::Sphere && c.thickness == 1.0f) {
            // Half the radius encloses 0.5 cubed, or an eighth, of the volume: about 50 of 400
            // particles. Picking the radius evenly instead would crowd half of them in there.
            EXPECT_NEAR(inner / 400.0f, 0.125f, 0.05f)
                << "evenly over the volume: an eighth within half the radius";
        }
        if (c.type == ParticleShapeType::Cone) {
            // The check on single particles sets an upper limit only, and a cone firing straight
            // up would meet it. At least one particle must therefore lean more than 25 of the 30
            // degrees.
            EXPECT_LT(widest, std::cos(glm::radians(25.0f))) << c.name << " spreads to its angle";
        }
    }
}

TEST_F(ParticleSystemTest, ThePoolIsFixedAndPlayingNeverAllocates) {
    ParticleEffect e = StillEffect();
    e.main.maxParticles = 50;
    e.main.startLifetime = {1.0f, 1.0f};
    e.emission.rateOverTime = 100.0f;
    e.emission.bursts = {{0.0f, 20}};
    ParticleSystem* ps = MakeSystem("pool", e);
    ParticleSystem* child = MakeSystem("child", e, ps->Owner());
    // Kept to compare at the end: the same address then shows that the pool was never moved.
    const ParticleInstance* instances = ps->Instances();

    ps->Emit(80);
    EXPECT_EQ(ps->ParticleCount(), 50) << "the pool caps Emit";
    ps->Play();
    RunFor(rt, 0.5f);
    EXPECT_EQ(ps->ParticleCount(), 50) << "and emission";

    // Made before the counter starts, so whatever building a gradient costs is not held against
    // the system.
    const Gradient tint = Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    test::AllocationCounter counter;
    // The systems are stepped directly with Simulate, which keeps the rest of a frame out of the
    // count. Twenty steps of 0.05 s last one full particle life, so births, deaths and a full pool
    // all occur in a round.
    for (int round = 0; round < 5; ++round) {
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->SetStartColor({0, 1, 0, 1});
        child->SetColorOverLifetime(tint);
        ps->Play();
        for (int f = 0; f < 20; ++f) {
            ps->Simulate(0.05f);
            child->Simulate(0.05f);
        }
        ps->Pause();
        ps->Emit(5);
        ps->Play();
        ps->Stop();
        ps->Clear();
        (void)ps->IsAlive();
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(ps->Instances(), instances);
    EXPECT_EQ(ps->MaxParticles(), 50);
}

// The delay ends at 0.2 s, emission at 0.7 s, and particles live 0.3 s, so the last are gone by
// about 1.0 s. The checks at 0.15, 0.45, 0.75 and 1.15 s fall into the four stretches between.
// During the delay the system already counts as alive although it has no particles.
TEST_F(ParticleSystemTest, AOneShotCycleWaitsItsDelayThenFinishesAndDiesOut) {
    ParticleEffect e = StillEffect();
    e.main.looping = false;
    e.main.duration = 0.5f;
    e.main.startDelay = 0.2f;
    e.main.startLifetime = {0.3f, 0.3f};
    e.emission.rateOverTime = 20.0f;
    ParticleSystem* ps = MakeSystem("once", e);
    ps->Play();
    RunFor(rt, 0.15f);
    EXPECT_EQ(ps->ParticleCount(), 0) << "still in the start delay";
    EXPECT_TRUE(ps->IsAlive());
    RunFor(rt, 0.3f);
    EXPECT_GT(ps->ParticleCount(), 0);
    RunFor(rt, 0.3f);  // 0.75 s: the cycle ended at 0.7
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    RunFor(rt, 0.4f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SeedsRepeatEffectsAndUnseededCopiesDiffer) {
    ParticleEffect e = StillEffect();
    e.main.startSpeed = {0.0f, 5.0f};
    e.shape.enabled = true;
    e.shape.type = ParticleShapeType::Sphere;
    // Makes a new system from the same effect with the given seed. Both direction and speed are
    // random, so one particle's velocity is enough to tell two random sequences apart.
    auto firstVelocity = [&](uint32_t seed) {
        e.main.randomSeed = seed;
        ParticleSystem* ps = MakeSystem("seeded", e);
        ps->Emit(1);
        return ps->Instances()[0].velocity;
    };
    EXPECT_EQ(firstVelocity(9), firstVelocity(9));
    EXPECT_NE(firstVelocity(9), firstVelocity(10));

    // Seed 0 means that a system takes its seed from the game's generator. Two copies in a row
    // therefore differ, and setting the generator back to the same state gives the first copy
    // again.
    Random::InitState(123);
    const glm::vec3 a = firstVelocity(0);
    const glm::vec3 b = firstVelocity(0);
    EXPECT_NE(a, b) << "two copies of one template look different";
    Random::InitState(123);
    EXPECT_EQ(firstVelocity(0), a) << "and the game's seed replays them";
}

TEST_F(ParticleSystemTest, AnInactiveSystemIsUnlistedAndComesBackEmpty) {
    ParticleEffect e = StillEffect();
    e.main.playOnAwake = true;
    e.emission.rateOverTime = 10.5f;
    ParticleSystem* ps = MakeSystem("awake", e);
    // A reference to the live list, not a copy, so the searches further down see systems come and
    // go.
    const auto& listed = ParticleWorld::Systems();
    EXPECT_NE(std::find(listed.begin(), listed.end(), ps), listed.end());
    EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
    RunFor(rt, 0.5f);
    EXPECT_EQ(ParticleWorld::ParticleCount(), 5);

    // The list and the count are read without a frame in between: switching the object off must
    // unlist and empty the system at once, and switching it on must start it again at once.
    ps->Owner()->SetActive(false);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), ps), listed.end());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Owner()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "plays again when the object comes back";
    EXPECT_EQ(ps->ParticleCount(), 0);

    GameObject::Destroy(ps->Owner());
    rt.Frame(0.05f);
    EXPECT_TRUE(ParticleWorld::Systems().empty());
}

// What a caller sees of one effect played for a while, drawn or not: the count and the
// playback state after each stretch, with a Stop half way.
struct Seen {
    int count;
    // Both states are kept because they part ways: a finished cycle no longer emits but still
    // plays while its particles live.
    bool playing;
    bool emitting;
};

std::vector<Seen> Watch(const ParticleEffect& effect, bool drawn, const std::vector<float>& stretches) {
    Runtime rt;
    ParticleWorld::SetDrawn(drawn);
    ParticleSystem* ps = MakeSystem("watched", effect);
    ps->Play();
    std::vector<Seen> seen;
    for (size_t i = 0; i < stretches.size(); ++i) {
        // Stops before the middle stretch: with six stretches after three of them, with three or
        // two after the first.
        if (i == stretches.size() / 2) {
            ps->Stop();
        }
        RunFor(rt, stretches[i]);
        // These reads are the asking: an undrawn system has to catch up here to give the numbers a
        // drawn one reached frame by frame.
        seen.push_back({ps->ParticleCount(), ps->IsPlaying(), ps->IsEmitting()});
    }
    return seen;
}

TEST(ParticleDeferralTest, UndrawnSystemsShowWhatDrawnOnesWouldWhenAsked) {
    ParticleEffect looping = StillEffect();
    // Deaths and births kept clear of frame ends: the catch-up takes other steps, and a
    // particle due exactly at a step's end may fall either side.
    looping.main.startLifetime = {0.43f, 0.43f};
    looping.emission.rateOverTime = 14.3f;
    ParticleEffect bursts = StillEffect();
    bursts.main.looping = false;
    bursts.main.duration = 2.0f;
    bursts.main.startDelay = 0.3f;
    bursts.main.startLifetime = {0.83f, 0.83f};
    // With the delay of 0.3 s the bursts come at 0.3 and 1.32 s, and their particles die at 1.13
    // and 2.15 s. The often-asked case reads at 0.25, 0.35, 1.35, 1.85, 2.05 and 4.05 s, so it
    // sees 0, 10, 4, 4, 4 and 0.
    bursts.emission.bursts = {{0.0f, 10}, {1.02f, 4}};
    struct Case {
        const char* what;
        ParticleEffect effect;
        std::vector<float> stretches;
        int slack;  // particles the count may be off by
    };
    const Case cases[] = {
        {"looping, asked often", looping, {0.2f, 0.4f, 1.0f, 0.25f, 0.3f, 1.0f}, 0},
        // A minute unasked is caught up over the last particle life only; a minute of
        // frame-by-frame rounding in the drawn one's clock may move one birth across a frame.
        {"looping, asked after a minute", looping, {60.0f, 0.3f, 0.2f}, 1},
        {"one-shot bursts", bursts, {0.25f, 0.1f, 1.0f, 0.5f, 0.2f, 2.0f}, 0},
        {"one-shot, asked long after", bursts, {30.0f, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        // Both runs use the same effect and the same stretches; the drawn one serves as the
        // measure.
        const std::vector<Seen> undrawn = Watch(c.effect, false, c.stretches);
        const std::vector<Seen> drawn = Watch(c.effect, true, c.stretches);
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(undrawn[i].count, drawn[i].count, c.slack) << c.what << ", stretch " << i;
            EXPECT_EQ(undrawn[i].playing, drawn[i].playing) << c.what << ", stretch " << i;
            EXPECT_EQ(undrawn[i].emitting, drawn[i].emitting) << c.what << ", stretch " << i;
        }
    }
}

// A burst played in a headless match that nobody asks about again: once it is over it leaves
// the ticks by itself (a looping one plays on), and its next play is the one a fresh copy
// gives, so catching up early drew nothing from its generator.
TEST(ParticleDeferralTest, AnUnaskedBurstLeavesTheTicksOnceOverAndPlaysAgainAsNew) {
    Runtime rt;
    ParticleWorld::SetDrawn(false);
    ParticleEffect burst = StillEffect();
    burst.main.looping = false;
    burst.main.duration = 2.0f;
    burst.main.startDelay = 0.3f;
    burst.main.startLifetime = {0.5f, 0.83f};
    burst.main.startSpeed = {1.0f, 5.0f};
    burst.shape.enabled = true;
    burst.emission.bursts = {{0.0f, 10}, {1.9f, 4}};
    ParticleEffect looping = StillEffect();
    looping.emission.rateOverTime = 14.3f;
    ParticleSystem* played = MakeSystem("played", burst);
    ParticleSystem* loop = MakeSystem("looping", looping);
    played->Play();
    loop->Play();
    // The last burst comes at 0.3 + 1.9 = 2.2 s and a particle lives at most 0.83 s, so the end is
    // certain only after 3.03 s. At 3.0 s the system must still be in the ticks, and at 6 s out of
    // them.
    RunFor(rt, 3.0f);
    EXPECT_FALSE(played->TicksResting()) << "its last particles may still be out";
    RunFor(rt, 3.0f);
    EXPECT_TRUE(played->TicksResting());
    EXPECT_FALSE(loop->TicksResting());
    // Asked last, so that the system is seen to rest before this question about its particles is
    // put to it.
    EXPECT_FALSE(played->IsAlive());

    ParticleWorld::SetDrawn(true);
    ParticleSystem* fresh = MakeSystem("fresh", burst);
    played->Play();
    fresh->Play();
    // The first burst is then 0.2 s old, less than the shortest life of 0.5 s, so all 10 are there
    // to compare.
    RunFor(rt, 0.5f);
    ASSERT_EQ(played->ParticleCount(), 10);
    ASSERT_EQ(fresh->ParticleCount(), 10);
    for (int i = 0; i < 10; ++i) {
        // Compared exactly, because a single extra random number drawn by the earlier play would
        // change directions and speeds.
        EXPECT_EQ(played->Instances()[i].position, fresh->Instances()[i].position) << "particle " << i;
        EXPECT_EQ(played->Instances()[i].velocity, fresh->Instances()[i].velocity) << "particle " << i;
    }
}

TEST(ParticleEffectTest, OutOfRangeValuesFromDataAreFixedWithOneLogLine) {
    ParticleEffect e;
    e.main.duration = std::nanf("");
    e.main.startLifetime = {3.0f, 1.0f};
    e.main.maxParticles = -4;
    e.shape.angle = 170.0f;
    e.emission.bursts = {{-1.0f, -5, 0, 0.0f}};
    const int before = Log::LineCount();
    const ParticleEffect fixed = e.Sanitized("spark");
    // Several values are wrong, yet they share one line, which names the effect so that the data
    // can be found.
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_NE(Log::LastLine().find("spark"), std::string::npos);
    // A duration that is not a number becomes 5, a reversed range is put in order, and the others
    // move to the nearest allowed value: -4 particles to 1, 170 degrees to 90, a burst of -5 to 0.
    EXPECT_FLOAT_EQ(fixed.main.duration, 5.0f);
    EXPECT_FLOAT_EQ(fixed.main.startLifetime.min, 1.0f);
    EXPECT_FLOAT_EQ(fixed.main.startLifetime.max, 3.0f);
    EXPECT_EQ(fixed.main.maxParticles, 1);
    EXPECT_FLOAT_EQ(fixed.shape.angle, 90.0f);
    EXPECT_EQ(fixed.emission.bursts[0].count, 0);
    EXPECT_EQ(fixed.emission.bursts[0].cycles, 1);

    const int quiet = Log::LineCount();
    (void)ParticleEffect{}.Sanitized("default");
    EXPECT_EQ(Log::LineCount(), quiet) << "the defaults need no fixing";
}

}  // namespace
}  // namespace arena
