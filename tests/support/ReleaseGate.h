#pragma once
// Where a test server's handler waits: closed, a Wait lasts until Release (or its time limit); open,
// it returns at once. Hold closes it again.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

class ReleaseGate {
public:
    explicit ReleaseGate(bool open = false) : open_(open) {}

    void Hold() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // Whether the gate was opened within the limit.
    bool Wait(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [this] { return open_; });
    }
    bool IsOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_;
};

}  // namespace testsupport
