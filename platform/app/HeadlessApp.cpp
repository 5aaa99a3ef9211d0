/*
 * Runs the runtime's frames in a plain loop with a fixed delta, then reports the quit to the game
 * whichever way the loop ended, even after zero frames.
 */
#include "platform/app/HeadlessApp.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/app/QuitSignals.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {

long HeadlessApp::Run(Runtime& runtime, const Settings& settings) {
    QuitSignals::Install();
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration<double>(settings.frameDelta);
    auto nextFrame = Clock::now();
    long frames = 0;
    while (settings.frames < 0 || frames < settings.frames) {
        runtime.Frame(settings.frameDelta);
        frames++;
        if (runtime.QuitRequested() || QuitSignals::Caught() || (settings.stop && settings.stop())) {
            break;
        }
        if (settings.realTime) {
            // The deadline advances from the previous deadline, not from now, so after a slow
            // frame sleep_until returns at once and later frames catch up with the clock.
            nextFrame += std::chrono::duration_cast<Clock::duration>(frameLength);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    if (QuitSignals::Caught()) {
        Log::Line("QUIT on signal " + std::to_string(QuitSignals::Last()));
    }
    runtime.NotifyQuit();
    QuitSignals::Restore();
    return frames;
}

}  // namespace arena
