#include "engine/MainThreadDispatcher.h"

#include <exception>

#include "engine/Log.h"

namespace engine {
namespace {
std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex());
        batch.swap(queue());
    }
    for (auto& a : batch) {
        try {
            a();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return static_cast<int>(batch.size());
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(queueMutex());
    return queue().size();
}

}  // namespace engine
