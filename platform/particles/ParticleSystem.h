#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleInstance.h"
#include "platform/particles/ParticleRandom.h"

namespace arena {

// What Stop does with the particles already out.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle system: a component that emits, moves and retires particles on
// the CPU from a ParticleEffect description and keeps them in a pool sized
// once, when the system is made; playing, stopping, tinting and emitting never
// allocate. It simulates itself in its late tick with the frame's game time,
// in steps no longer than Time::MaximumParticleDeltaTime(). While nothing
// draws particles (ParticleWorld::Drawn() is false, as in headless runs) the
// late tick only adds the frame's time to what the system owes; the first call
// that reads or changes the system catches up first, over at most the longest
// particle life (what is older has died unseen) while the emission cycle's clock
// runs through the rest. A system that a catch-up could only end (a burst whose
// cycle and particles are over, a stopped one whose particles have died) catches
// up in its late tick and leaves the ticks, instead of owing time to the end.
// Particles draw from their own generator, so putting them off changes nothing
// else in a seeded run. Every playback
// call acts on the systems of the child objects too unless withChildren is
// false. The object owns the system; the system owns its particles.
class ParticleSystem : public Component {
public:
    // Made with the default effect, or with effect (brought into range, see
    // ParticleEffect::Sanitized).
    ParticleSystem();
    explicit ParticleSystem(const ParticleEffect& effect);
    ~ParticleSystem() override;

    // --- Settings -----------------------------------------------------------
    const ParticleEffect& Effect() const { return effect_; }
    // Replaces every setting, stops and clears; a new maxParticles reallocates the pool (authoring
    // only).
    void SetEffect(const ParticleEffect& effect);
    // The start colour of the particles emitted from now on (the main settings' tint).
    void SetStartColor(const glm::vec4& color);
    const glm::vec4& StartColor() const { return effect_.main.startColor.min; }
    // Switches colour over lifetime on with this gradient; live particles follow it at once.
    void SetColorOverLifetime(const Gradient& gradient);
    const Gradient& ColorOverLifetime() const { return effect_.colorOverLifetime.gradient; }

    // --- Playback -------------------------------------------------------------
    // Starts the emission cycle from its beginning, or resumes a paused one; a
    // system already playing its cycle keeps playing.
    void Play(bool withChildren = true);
    // Freezes emission and particles where they are until the next Play.
    void Pause(bool withChildren = true);
    // Ends emission; the particles out live their lives, or vanish at once.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; playback state is unchanged.
    void Clear(bool withChildren = true);
    // Emits count particles now, whatever the playback state (as many as the pool has room for).
    void Emit(int count);
    // Advances this system alone by deltaTime seconds, split into steps of at most
    // Time::MaximumParticleDeltaTime(); the late tick calls it with the frame's delta.
    void Simulate(float deltaTime);

    // Playing and not paused; a finished non-looping cycle still plays until its last particle
    // dies.
    bool IsPlaying() const {
        Settle();
        return playing_ && !paused_;
    }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const {
        Settle();
        return !playing_ && !paused_;
    }
    // Playing inside its emission cycle, so new particles can come.
    bool IsEmitting() const;
    // Has live particles or will emit more (this system, and its children unless withChildren is
    // false).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const {
        Settle();
        return count_;
    }
    int MaxParticles() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current emission cycle (negative during the start delay).
    float PlaybackTime() const {
        Settle();
        return time_;
    }

    // --- Render data ----------------------------------------------------------
    // ParticleCount() instances, contiguous, brought up to date when asked for after a
    // simulation (headless runs, which draw nothing, never pay for them); the array stays in
    // place for the system's life (only SetEffect with a new pool size moves it).
    const ParticleInstance* Instances() const;
    // Takes instance positions to the scene: the object's placement for local simulation, else
    // identity.
    glm::mat4 RenderMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Particle {
        glm::vec3 position;
        float age;
        glm::vec3 velocity;
        float lifetime;
        glm::vec4 startColor;
        float startSize;
        float rotation;
        float angularVelocity;
        float inverseLifetime;  // spares a division per particle per frame
    };
    // Where the emitter is during one step: its origin moves from `from` to `to`.
    struct EmitterStep {
        glm::mat3 basis;  // the object's rotation and scale
        glm::quat rotation;
        glm::vec3 from;
        glm::vec3 to;
        float length;  // seconds the step covers
    };

    template <class Fn>
    void ForEachSystem(bool withChildren, Fn fn);
    template <class Fn>
    bool AnySystem(bool withChildren, Fn fn) const;

    void Allocate();
    void SeedRandom();
    // Catches up on the time put off while nothing drew; const so that the readers can call it
    // (what they read is brought up to date, as a cache would be).
    void Settle() const {
        if (owed_ > 0.0f) {
            const_cast<ParticleSystem*>(this)->CatchUp();
        }
    }
    void CatchUp();
    bool CatchUpEndsIt() const;
    void SkipCycle(float seconds);
    void Advance(float deltaTime);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    bool CycleFinished() const;
    bool Resting() const;
    glm::vec3 EmitterPosition() const;
    EmitterStep EmitterFor(const glm::vec3& from, const glm::vec3& to, float length) const;

    void Step(const EmitterStep& emitter, const glm::vec3& gravity);
    void Integrate(float h, const glm::vec3& gravity);
    void EmitOverDistance(const EmitterStep& emitter);
    void AdvanceCycle(const EmitterStep& emitter);
    void EmitInterval(float t0, float t1, float span, float offset, const EmitterStep& emitter);
    void Spawn(const EmitterStep& emitter, float moment);
    void WriteInstance(int index);
    void WriteInstances() const;

    ParticleEffect effect_;
    std::vector<Particle> particles_;          // the pool; the first count_ are alive, oldest first
    mutable std::vector<ParticleInstance> instances_;  // render copy of the live particles, same order
    mutable bool instancesStale_ = false;              // the particles moved since instances_ was written
    int count_ = 0;
    ParticleRandom random_;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;                 // position in the emission cycle
    float rateAccumulator_ = 0.0f;      // fractional particles owed by the rate over time
    float distanceAccumulator_ = 0.0f;  // fractional particles owed by the rate over distance
    glm::vec3 lastPosition_{0.0f};      // emitter origin at the end of the last simulation
    float owed_ = 0.0f;                 // seconds of simulation put off while nothing drew
    const bool* drawn_ = nullptr;       // the run's ParticleWorld drawn flag, while enabled
};

}  // namespace arena
