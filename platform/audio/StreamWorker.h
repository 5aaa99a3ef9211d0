#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace arena {

class StreamFeed;

// The sound worker: one thread that keeps every streamed voice's ring made
// ahead, so synthesis never runs inside a frame. It starts with the first
// feed and sleeps while every ring is full; the frame wakes it when the
// device has played a chunk. Feeds are shared, so one dropped by the frame
// while its chunk is being made lives until the chunk is done.
class StreamWorker {
public:
    StreamWorker() = default;
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;
    // Finishes the chunk in hand and joins the thread.
    ~StreamWorker();

    void Add(std::shared_ptr<StreamFeed> feed);
    void Remove(const StreamFeed* feed);
    // There is room to make more.
    void Wake();
    // While held the worker makes nothing (its feeds wait); released, it catches up.
    void Hold(bool held);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<StreamFeed>> feeds_;
    bool woken_ = false;
    bool held_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace arena
