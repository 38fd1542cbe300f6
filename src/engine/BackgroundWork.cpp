#include "engine/BackgroundWork.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/MainThreadDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TaskRunner.h"

namespace engine {
namespace {

// Runs fn; false with the message of what it threw.
template <class Fn>
bool attempt(Fn&& fn, std::string& error) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "an unknown exception";
    }
    return false;
}

// Queues the operation's completion for the main thread.
void report(const std::shared_ptr<AsyncOperation>& op, bool ok, const std::string& error) {
    MainThreadDispatcher::Enqueue([op, ok, error] { op->Complete(ok, error); });
}

// Stepped work on the main thread: a frame's share at the start of each frame until it ends.
struct FrameShares : std::enable_shared_from_this<FrameShares> {
    std::function<bool()> step;
    std::shared_ptr<AsyncOperation> op;

    void RunShare() {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(BackgroundWork::frameBudgetSeconds);
        bool more = false;
        std::string error;
        const bool ok = attempt(
            [&] {
                do more = step();
                while (more && Clock::now() < end);
            },
            error);
        if (ok && more) {
            MainThreadDispatcher::Enqueue([self = shared_from_this()] { self->RunShare(); });
            return;
        }
        // The outcome is queued for the next frame, as from a worker.
        report(op, ok, error);
    }
};

}  // namespace

bool BackgroundWork::OffMainThread() {
    return static_cast<bool>(Platform::Services().tasks);
}

std::shared_ptr<AsyncOperation> BackgroundWork::Run(std::function<void()> work) {
    return RunSteps([work = std::move(work)] {
        work();
        return false;
    });
}

std::shared_ptr<AsyncOperation> BackgroundWork::RunSteps(std::function<bool()> step) {
    auto op = std::make_shared<AsyncOperation>();
    if (const auto& tasks = Platform::Services().tasks) {
        tasks->Post([step = std::move(step), op] {
            std::string error;
            const bool ok = attempt(
                [&] {
                    while (step()) {
                    }
                },
                error);
            report(op, ok, error);
        });
    } else {
        auto shares = std::make_shared<FrameShares>();
        shares->step = std::move(step);
        shares->op = op;
        // The first share at the start of the next frame, never inside the caller's.
        MainThreadDispatcher::Enqueue([shares] { shares->RunShare(); });
    }
    return op;
}

}  // namespace engine
