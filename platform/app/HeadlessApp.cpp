#include "platform/app/HeadlessApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

std::atomic<bool> gInterrupted{false};

void OnSignal(int) { gInterrupted = true; }

}  // namespace

long HeadlessApp::Run(Runtime& runtime, const Settings& settings) {
    gInterrupted = false;
    auto previousInt = std::signal(SIGINT, OnSignal);
    auto previousTerm = std::signal(SIGTERM, OnSignal);
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration<double>(settings.frameDelta);
    auto nextFrame = Clock::now();
    long frames = 0;
    while (settings.frames < 0 || frames < settings.frames) {
        runtime.Frame(settings.frameDelta);
        frames++;
        if (runtime.QuitRequested() || gInterrupted || (settings.stop && settings.stop())) {
            break;
        }
        if (settings.realTime) {
            nextFrame += std::chrono::duration_cast<Clock::duration>(frameLength);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    if (gInterrupted) {
        Log::Line("QUIT on signal");
    }
    runtime.NotifyQuit();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return frames;
}

}  // namespace arena
