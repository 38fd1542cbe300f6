#pragma once
// Queues actions from any thread to run on the main thread, at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    // Thread-safe.
    static void Enqueue(std::function<void()> action);
    // Runs every queued action, in order, on the calling (main) thread. Actions queued while draining
    // run on the next drain. Returns how many ran. The frame loop calls this once per frame.
    static int Drain();
    static size_t Pending();
};

}  // namespace engine
