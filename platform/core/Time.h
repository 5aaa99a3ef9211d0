#pragma once

namespace arena {

// Frame timing as the game sees it. The frame loop (Runtime) writes these
// values; game code only reads them, apart from the settable knobs. They belong
// to the current runtime: a new runtime starts at frame 0 with the default knobs.
class Time {
public:
    // The readers are inline: nearly every tick reads the clock.
    // Seconds of game time covered by this frame (scaled; the physics step inside a physics tick).
    static float DeltaTime() { return Mutable().deltaTime; }
    // Real seconds of this frame after clamping to the maximum frame delta, before scaling.
    static float UnscaledDeltaTime() { return Mutable().unscaledDeltaTime; }
    // Game time since start-up, in seconds (advances with the time scale).
    static double Now() { return Mutable().now; }
    // Real time since start-up, in seconds.
    static double RealTime() { return Mutable().realTime; }
    // Frames run so far.
    static long FrameCount() { return Mutable().frameCount; }
    // True while physics ticks run.
    static bool InFixedStep() { return Mutable().inFixedStep; }

    static float TimeScale();
    static void SetTimeScale(float scale);
    // The interval of the physics tick.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The largest delta one frame may report.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // The largest step one particle simulation step may take.
    static float MaximumParticleDeltaTime();
    static void SetMaximumParticleDeltaTime(float seconds);

private:
    friend class Runtime;
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        double now = 0.0;
        double realTime = 0.0;
        long frameCount = 0;
        bool inFixedStep = false;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        float maximumParticleDeltaTime = 0.03f;
    };
    // The current runtime's clock (the runtime sets it as it becomes current and goes), or,
    // while none exists, the detached store's.
    static State& Mutable() { return current_ != nullptr ? *current_ : Detached(); }
    static State& Detached();
    static inline State* current_ = nullptr;
};

}  // namespace arena
