/*
 * Runs one thread that fills the rings of the registered feeds. Add, Remove, Wake and Hold change
 * shared state under mutex_, and Run copies the feed list under that lock but makes chunks outside
 * it, so callers do not wait for synthesis.
 */
#include "platform/audio/StreamWorker.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/StreamFeed.h"

namespace arena {

StreamWorker::~StreamWorker() {
    {
        // Setting the flag under the lock keeps it from falling between the worker's check and its
        // sleep, where the notify would be lost.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void StreamWorker::Add(std::shared_ptr<StreamFeed> feed) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        feeds_.push_back(std::move(feed));
        woken_ = true;
        if (!thread_.joinable()) {
            thread_ = std::thread(&StreamWorker::Run, this);
        }
    }
    wake_.notify_one();
}

// A pass already running works on its own copy of the list, so it may still fill this feed after
// Remove returns.
void StreamWorker::Remove(const StreamFeed* feed) {
    const std::lock_guard<std::mutex> lock(mutex_);
    feeds_.erase(std::remove_if(feeds_.begin(), feeds_.end(),
                                [feed](const std::shared_ptr<StreamFeed>& f) {
                                    return f.get() == feed;
                                }),
                 feeds_.end());
}

void StreamWorker::Wake() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_one();
}

void StreamWorker::Hold(bool held) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
        // Letting go counts as a wake, and a wake that came during the hold is kept.
        woken_ = woken_ || !held;
    }
    wake_.notify_one();
}

void StreamWorker::Run() {
    std::vector<std::shared_ptr<StreamFeed>> feeds;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The timeout is a safety net only: the frame wakes the worker whenever it plays a chunk.
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return (woken_ && !held_) || stop_; });
            if (stop_) {
                return;
            }
            // The timeout also ends the wait while held, so the flag is tested again.
            if (held_) {
                continue;
            }
            // Cleared before the work starts, so a wake that arrives during the pass leads to
            // another one.
            woken_ = false;
            feeds = feeds_;
        }
        // One chunk per feed in turn, so two streams fill up side by side.
        bool made = true;
        while (made) {
            made = false;
            for (const std::shared_ptr<StreamFeed>& feed : feeds) {
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    if (stop_) {
                        return;
                    }
                }
                // Make stands first so that it runs for every feed; the other way round, the first
                // success would skip the rest.
                made = feed->Make() || made;
            }
        }
        // Drops the worker's references before it sleeps, so a removed feed can be freed.
        feeds.clear();
    }
}

}  // namespace arena
