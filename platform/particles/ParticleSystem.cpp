#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleShapeSampler.h"
#include "platform/particles/ParticleWorld.h"

namespace arena {
namespace {

constexpr float kGravity = 9.81f;

// Visits every particle system on object and, depth first, on its active descendants.
template <class Fn>
bool VisitSystems(GameObject* object, const ParticleSystem* self, Fn& fn) {
    for (int i = 0; i < object->ComponentCount(); ++i) {
        auto* system = dynamic_cast<ParticleSystem*>(object->ComponentAt(i));
        if (system != nullptr && system != self && fn(*system)) {
            return true;
        }
    }
    for (int i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (child->ActiveInHierarchy() && !child->IsDestroyed() && VisitSystems(child, self, fn)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleEffect{}) {}

ParticleSystem::ParticleSystem(const ParticleEffect& effect)
    : effect_(effect.Sanitized("(new system)")) {
    Allocate();
    SeedRandom();
}

// A system destroyed without being disabled first must not stay listed.
ParticleSystem::~ParticleSystem() {
    ParticleWorld::Remove(this);
}

void ParticleSystem::Allocate() {
    const auto size = static_cast<size_t>(effect_.main.maxParticles);
    particles_.assign(size, Particle{});
    instances_.assign(size, ParticleInstance{});
    count_ = 0;
}

// Seed 0 takes one number from the game's generator: copies of one template
// then differ from each other, and a seeded match still replays exactly.
void ParticleSystem::SeedRandom() {
    const uint32_t seed = effect_.main.randomSeed != 0 ? effect_.main.randomSeed : Random::Next();
    random_.Seed(seed);
}

// --- Settings ---------------------------------------------------------------------

void ParticleSystem::SetEffect(const ParticleEffect& effect) {
    owed_ = 0.0f;  // stopped and cleared below
    const uint32_t oldSeed = effect_.main.randomSeed;
    effect_ = effect.Sanitized(Owner() != nullptr ? Owner()->Name().c_str() : "(new system)");
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    if (static_cast<size_t>(effect_.main.maxParticles) != particles_.size()) {
        Allocate();
    }
    if (effect_.main.randomSeed != oldSeed) {
        SeedRandom();
    }
}

void ParticleSystem::SetStartColor(const glm::vec4& color) {
    Settle();
    effect_.main.startColor.min = color;
    effect_.main.startColor.max = color;
}

void ParticleSystem::SetColorOverLifetime(const Gradient& gradient) {
    Settle();
    effect_.colorOverLifetime.enabled = true;
    effect_.colorOverLifetime.gradient = gradient;
    instancesStale_ = true;
}

// --- Playback -----------------------------------------------------------------------

template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
    fn(*this);
    if (withChildren && Owner() != nullptr) {
        auto visit = [&fn](ParticleSystem& s) {
            fn(s);
            return false;
        };
        VisitSystems(Owner(), this, visit);
    }
}

template <class Fn>
bool ParticleSystem::AnySystem(bool withChildren, Fn fn) const {
    Settle();
    if (fn(*this)) {
        return true;
    }
    if (!withChildren || Owner() == nullptr) {
        return false;
    }
    auto test = [&fn](ParticleSystem& s) {
        s.Settle();
        return fn(static_cast<const ParticleSystem&>(s));
    };
    return VisitSystems(Owner(), this, test);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.Settle();
        s.PlaySelf();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.Settle();
        s.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
        s.Settle();
        s.StopSelf(behavior);
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.Settle();
        s.count_ = 0;
    });
}

void ParticleSystem::PlaySelf() {
    WakeTicks();
    paused_ = false;
    // Wherever the object was moved while not playing, emission starts from here:
    // a trail that respawns elsewhere must not draw a streak across the arena.
    lastPosition_ = EmitterPosition();
    if (playing_ && !CycleFinished()) {
        return;
    }
    playing_ = true;
    time_ = -effect_.main.startDelay;
    rateAccumulator_ = 0.0f;
    distanceAccumulator_ = 0.0f;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    WakeTicks();  // a paused system stopped without clearing moves its particles on
    playing_ = false;
    paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        count_ = 0;
    }
}

// Paused, or stopped with nothing left: nothing moves, and the emitter's last position is not
// read again before the next Play, which sets out from wherever the object is then. So a resting
// system skips even finding where it is (a lookup up its parents), every frame it rests.
bool ParticleSystem::Resting() const { return paused_ || (!playing_ && count_ == 0); }

bool ParticleSystem::CycleFinished() const {
    return !effect_.main.looping && time_ >= effect_.main.duration;
}

bool ParticleSystem::IsEmitting() const {
    return playing_ && !paused_ && !CycleFinished();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    return AnySystem(withChildren, [](const ParticleSystem& s) {
        return s.count_ > 0 || (s.playing_ && !s.CycleFinished());
    });
}

void ParticleSystem::Emit(int count) {
    WakeTicks();
    Settle();
    const glm::vec3 here = EmitterPosition();
    const EmitterStep emitter = EmitterFor(here, here, 0.0f);
    for (int i = 0; i < count && count_ < MaxParticles(); ++i) {
        Spawn(emitter, 0.0f);
    }
}

// --- Lifecycle ------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
    ParticleWorld::Add(this);
    drawn_ = &ParticleWorld::DrawnFlag();
    owed_ = 0.0f;
    lastPosition_ = EmitterPosition();
    if (effect_.main.playOnAwake) {
        PlaySelf();
    }
}

// An inactive system shows nothing and keeps nothing: it comes back empty.
void ParticleSystem::OnDisable() {
    ParticleWorld::Remove(this);
    drawn_ = nullptr;
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    owed_ = 0.0f;
}

void ParticleSystem::LateUpdate() {
    // A looping system that nothing draws only owes its time, every tick of the match (the
    // pickups' sparkles, the trails): the general path below does the same with more tests.
    if (playing_ && !paused_ && effect_.main.looping && drawn_ != nullptr && !*drawn_) {
        if (const float deltaTime = Time::DeltaTime(); deltaTime > 0.0f) {
            owed_ += deltaTime;
            return;
        }
    }
    // The same idle test as Advance's: nothing moves until Play, Emit or Stop, which wake the
    // system, so it leaves the ticks meanwhile (most effects wait in pools).
    if (Resting() && owed_ == 0.0f) {
        RestTicks();
        return;
    }
    const float deltaTime = Time::DeltaTime();
    if (drawn_ != nullptr ? *drawn_ : ParticleWorld::Drawn()) {
        Simulate(deltaTime);
        return;
    }
    // The emitter's path is kept while time is owed.
    if (paused_ || !(deltaTime > 0.0f)) {
        if (owed_ == 0.0f) {
            lastPosition_ = EmitterPosition();
        }
        return;
    }
    owed_ += deltaTime;
    // A burst played once would otherwise tick on, owing time, until the match ends.
    if (CatchUpEndsIt()) {
        CatchUp();
        if (Resting()) {
            RestTicks();
        }
    }
}

// Whether catching up now leaves the system stopped and empty, as any later catch-up would:
// its particles die within the window, and a cycle that ends is skipped whole (with a second
// to spare for the rounding of the cycle's clock), so no particle is born and the generator
// draws nothing. What then differs from a later catch-up is only the emitter's last position,
// which a stopped system never reads: Play sets it afresh.
bool ParticleSystem::CatchUpEndsIt() const {
    const float window = effect_.main.startLifetime.max + Time::MaximumParticleDeltaTime();
    if (!playing_) {
        return owed_ > window;
    }
    if (effect_.main.looping) {
        return false;
    }
    constexpr float kSpare = 1.0f;
    return owed_ > window + std::max(0.0f, -time_) + effect_.main.duration + kSpare;
}

void ParticleSystem::CatchUp() {
    float owed = owed_;
    owed_ = 0.0f;
    // No particle outlives the longest start lifetime, so time owed before that window only
    // moves the cycle's clock and the emitter.
    const float window = effect_.main.startLifetime.max + Time::MaximumParticleDeltaTime();
    if (owed > window) {
        const float skipped = owed - window;
        count_ = 0;
        SkipCycle(skipped);
        lastPosition_ = glm::mix(lastPosition_, EmitterPosition(), skipped / owed);
        owed = window;
    }
    Advance(owed);
}

// The emission cycle's clock, as AdvanceCycle moves it, without emitting.
void ParticleSystem::SkipCycle(float seconds) {
    if (!playing_) {
        return;
    }
    float remaining = seconds;
    if (time_ < 0.0f) {
        const float wait = std::min(remaining, -time_);
        time_ = wait == -time_ ? 0.0f : time_ + wait;
        remaining -= wait;
    }
    if (remaining <= 0.0f) {
        return;
    }
    const float duration = effect_.main.duration;
    const float emitting = effect_.main.looping ? remaining : std::clamp(duration - time_, 0.0f, remaining);
    time_ = effect_.main.looping ? std::fmod(time_ + remaining, duration)
                                 : std::min(duration, time_ + remaining);
    // The rate keeps its phase, so the particles of the caught-up window are born when they
    // would have been.
    if (effect_.emission.enabled && effect_.emission.rateOverTime > 0.0f) {
        const double owed = static_cast<double>(rateAccumulator_) +
                            static_cast<double>(effect_.emission.rateOverTime) * emitting;
        rateAccumulator_ = static_cast<float>(owed - std::floor(owed));
    }
}

// --- Simulation -------------------------------------------------------------------------

glm::vec3 ParticleSystem::EmitterPosition() const {
    return Owner() != nullptr ? Owner()->Position() : glm::vec3(0.0f);
}

ParticleSystem::EmitterStep ParticleSystem::EmitterFor(const glm::vec3& from, const glm::vec3& to,
                                                       float length) const {
    EmitterStep e;
    e.basis = Owner() != nullptr ? glm::mat3(Owner()->LocalToWorld()) : glm::mat3(1.0f);
    e.rotation = Owner() != nullptr ? Owner()->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    e.from = from;
    e.to = to;
    e.length = length;
    return e;
}

glm::mat4 ParticleSystem::RenderMatrix() const {
    if (effect_.main.simulationSpace == ParticleSimulationSpace::World || Owner() == nullptr) {
        return glm::mat4(1.0f);
    }
    return Owner()->LocalToWorld();
}

void ParticleSystem::Simulate(float deltaTime) {
    Settle();
    Advance(deltaTime);
}

void ParticleSystem::Advance(float deltaTime) {
    // A stopped system with nothing left to move has nothing to do (most effects wait in pools).
    if (Resting()) {
        return;
    }
    const glm::vec3 here = EmitterPosition();
    if (!(deltaTime > 0.0f)) {
        lastPosition_ = here;  // time stands still: the object may still be moved
        return;
    }
    if (count_ == 0 && CycleFinished()) {
        // Nothing to move and nothing to emit: every step would only find the cycle over (a
        // burst's catch-up long after it ended takes this way, a second of steps at once).
        time_ = effect_.main.duration;
        lastPosition_ = here;
        playing_ = false;
        instancesStale_ = true;
        return;
    }
    const float maxStep = Time::MaximumParticleDeltaTime();
    const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / maxStep - 1.0e-4f)));
    const float h = deltaTime / static_cast<float>(steps);

    EmitterStep emitter = EmitterFor(lastPosition_, here, h);
    glm::vec3 gravity(0.0f, -kGravity * effect_.main.gravityModifier, 0.0f);
    if (effect_.main.simulationSpace == ParticleSimulationSpace::Local) {
        gravity = glm::inverse(emitter.rotation) * gravity;
    }
    const glm::vec3 start = lastPosition_;
    for (int k = 0; k < steps; ++k) {
        // The emitter's path through the frame is split with the time, so a
        // fast trail lays its particles along the path, not in clumps.
        emitter.from = glm::mix(start, here, static_cast<float>(k) / static_cast<float>(steps));
        emitter.to = glm::mix(start, here, static_cast<float>(k + 1) / static_cast<float>(steps));
        Step(emitter, gravity);
    }
    lastPosition_ = here;
    if (playing_ && CycleFinished() && count_ == 0) {
        playing_ = false;
    }
    instancesStale_ = true;
}

void ParticleSystem::Step(const EmitterStep& emitter, const glm::vec3& gravity) {
    Integrate(emitter.length, gravity);
    if (!playing_) {
        return;
    }
    EmitOverDistance(emitter);
    AdvanceCycle(emitter);
}

// Semi-implicit Euler. Survivors are packed down in order, so the draw order
// stays the emission order and alpha-blended particles do not swap places.
void ParticleSystem::Integrate(float h, const glm::vec3& gravity) {
    const float keep = effect_.damping.drag > 0.0f ? std::exp(-effect_.damping.drag * h) : 1.0f;
    const glm::vec3 pull = gravity * h;
    int alive = 0;
    Particle* pool = particles_.data();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool[i];
        const float age = p.age + h;
        if (age > p.lifetime) {
            continue;
        }
        // Built whole, then stored once: the pack-down copy must not read back fields just written.
        const glm::vec3 velocity = (p.velocity + pull) * keep;
        pool[alive++] = Particle{p.position + velocity * h,
                                 age,
                                 velocity,
                                 p.lifetime,
                                 p.startColor,
                                 p.startSize,
                                 p.rotation + p.angularVelocity * h,
                                 p.angularVelocity,
                                 p.inverseLifetime};
    }
    count_ = alive;
}

void ParticleSystem::EmitOverDistance(const EmitterStep& emitter) {
    const float rate = effect_.emission.rateOverDistance;
    if (!effect_.emission.enabled || rate <= 0.0f || CycleFinished() || time_ < 0.0f) {
        return;
    }
    const float owed = rate * glm::length(emitter.to - emitter.from);
    if (owed <= 0.0f) {
        return;
    }
    const float before = distanceAccumulator_;
    distanceAccumulator_ += owed;
    const int n = static_cast<int>(std::floor(distanceAccumulator_));
    distanceAccumulator_ -= static_cast<float>(n);
    for (int j = 1; j <= n; ++j) {
        const float along = std::clamp((static_cast<float>(j) - before) / owed, 0.0f, 1.0f);
        Spawn(emitter, along * emitter.length);
    }
}

// Walks the emission cycle through one step: the start delay, then intervals
// of the cycle, wrapping at the end of a looping cycle.
void ParticleSystem::AdvanceCycle(const EmitterStep& emitter) {
    const float duration = effect_.main.duration;
    float remaining = emitter.length;
    while (remaining > 0.0f) {
        if (time_ < 0.0f) {
            const float wait = std::min(remaining, -time_);
            time_ = wait == -time_ ? 0.0f : time_ + wait;
            remaining -= wait;
            continue;
        }
        const float left = duration - time_;
        if (left <= 0.0f) {
            if (!effect_.main.looping) {
                time_ = duration;
                return;
            }
            time_ = 0.0f;
            continue;
        }
        const float span = std::min(remaining, left);
        const float t1 = span == left ? duration : time_ + span;
        EmitInterval(time_, t1, span, emitter.length - remaining, emitter);
        time_ = t1;
        remaining -= span;
    }
}

// Emits what falls due in the cycle interval [t0, t1), which lasts span
// seconds and begins offset seconds into the step. The rate counts the span,
// not t1 - t0: cycle times carry rounding, and a rate must not lose a
// particle to it over a long loop.
void ParticleSystem::EmitInterval(float t0, float t1, float span, float offset,
                                  const EmitterStep& emitter) {
    if (!effect_.emission.enabled) {
        return;
    }
    const float rate = effect_.emission.rateOverTime;
    if (rate > 0.0f) {
        const float before = rateAccumulator_;
        rateAccumulator_ += rate * span;
        const int n = static_cast<int>(std::floor(rateAccumulator_));
        rateAccumulator_ -= static_cast<float>(n);
        for (int j = 1; j <= n; ++j) {
            const float due = std::clamp((static_cast<float>(j) - before) / rate, 0.0f, span);
            Spawn(emitter, offset + due);
        }
    }
    for (const ParticleBurst& burst : effect_.emission.bursts) {
        for (int c = 0; c < burst.cycles; ++c) {
            const float at = burst.time + static_cast<float>(c) * burst.interval;
            if (at >= t1) {
                break;
            }
            if (at < t0) {
                continue;
            }
            for (int i = 0; i < burst.count; ++i) {
                Spawn(emitter, offset + (at - t0));
            }
        }
    }
}

// A particle born moment seconds into the step: it starts where the emitter
// was at that moment and has already lived the rest of the step.
void ParticleSystem::Spawn(const EmitterStep& emitter, float moment) {
    if (count_ >= MaxParticles()) {
        return;
    }
    const ParticleEffect::Main& main = effect_.main;
    glm::vec3 position;
    glm::vec3 direction;
    ParticleShapeSampler::Sample(effect_.shape, random_, position, direction);

    Particle p;
    p.velocity = direction * random_.Range(main.startSpeed.min, main.startSpeed.max);
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const float along =
            emitter.length > 0.0f ? std::clamp(moment / emitter.length, 0.0f, 1.0f) : 1.0f;
        position = glm::mix(emitter.from, emitter.to, along) + emitter.basis * position;
        p.velocity = emitter.rotation * p.velocity;
    }
    p.lifetime = random_.Range(main.startLifetime.min, main.startLifetime.max);
    p.inverseLifetime = 1.0f / p.lifetime;
    p.age = std::clamp(emitter.length - moment, 0.0f, p.lifetime);
    p.position = position + p.velocity * p.age;
    p.startColor = glm::mix(main.startColor.min, main.startColor.max, random_.Value());
    p.startSize = random_.Range(main.startSize.min, main.startSize.max);
    p.angularVelocity = random_.Range(effect_.rotationOverLifetime.angularVelocity.min,
                                      effect_.rotationOverLifetime.angularVelocity.max);
    p.rotation =
        random_.Range(main.startRotation.min, main.startRotation.max) + p.angularVelocity * p.age;
    particles_[static_cast<size_t>(count_)] = p;
    WriteInstance(count_);
    ++count_;
}

void ParticleSystem::WriteInstance(int index) {
    const Particle& p = particles_[static_cast<size_t>(index)];
    const float t = p.age * p.inverseLifetime;
    glm::vec4 color = p.startColor;
    if (effect_.colorOverLifetime.enabled) {
        color *= effect_.colorOverLifetime.gradient.Evaluate(t);
    }
    float size = p.startSize;
    if (effect_.sizeOverLifetime.enabled) {
        size *= effect_.sizeOverLifetime.size.Evaluate(t);
    }
    instances_[static_cast<size_t>(index)] =
        ParticleInstance{p.position, size, color, p.velocity, p.rotation};
}

// The per-frame pass over every live particle: the modules are copied out
// first so the loop holds them in registers instead of re-reading the effect
// after every store.
const ParticleInstance* ParticleSystem::Instances() const {
    Settle();
    if (instancesStale_) {
        WriteInstances();
    }
    return instances_.data();
}

void ParticleSystem::WriteInstances() const {
    const bool tint = effect_.colorOverLifetime.enabled;
    const bool grow = effect_.sizeOverLifetime.enabled;
    const Gradient gradient = effect_.colorOverLifetime.gradient;
    const ParticleCurve curve = effect_.sizeOverLifetime.size;
    const Particle* pool = particles_.data();
    ParticleInstance* out = instances_.data();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool[i];
        const float t = p.age * p.inverseLifetime;
        const glm::vec4 color = tint ? p.startColor * gradient.Evaluate(t) : p.startColor;
        const float size = grow ? p.startSize * curve.Evaluate(t) : p.startSize;
        out[i] = ParticleInstance{p.position, size, color, p.velocity, p.rotation};
    }
    instancesStale_ = false;
}

}  // namespace arena
