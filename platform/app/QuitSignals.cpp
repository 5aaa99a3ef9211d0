/*
 * Swaps in a handler that just stores the signal's number in an atomic, keeping the replaced
 * handlers by index for Restore.
 */
#include "platform/app/QuitSignals.h"

#include <array>
#include <atomic>
#include <csignal>

namespace arena {
namespace {

using Handler = void (*)(int);

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> gLast{0};
std::array<Handler, kSignals.size()> gPrevious{};

void OnSignal(int signal) { gLast = signal; }

}  // namespace

void QuitSignals::Install() {
    // Cleared before the handlers go in, so a signal arriving during the loop still counts.
    gLast = 0;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        gPrevious[i] = std::signal(kSignals[i], OnSignal);
    }
}

void QuitSignals::Restore() {
    for (size_t i = 0; i < kSignals.size(); ++i) {
        // SIG_ERR marks a failed Install, not a callable handler.
        std::signal(kSignals[i], gPrevious[i] == SIG_ERR ? SIG_DFL : gPrevious[i]);
    }
}

bool QuitSignals::Caught() { return gLast != 0; }

int QuitSignals::Last() { return gLast; }

}  // namespace arena
