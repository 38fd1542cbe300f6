#pragma once
// Long work kept out of the frames: Run hands it to the platform's task runner (a worker thread) and
// returns an operation that is done, on the main thread at the start of a frame, once the work has ended.
// With no task runner installed (a browser without threads) the work runs on the main thread at the start
// of the next frame instead, so its outcome arrives the same way, never inside the caller's frame.
//
// Work in steps (RunSteps) takes the same road: on a worker its steps run one after the other; with no task
// runner they run on the main thread at the start of frames, as many a frame as fit in frameBudgetSeconds
// (at least one), so that no frame does much more than that of it.
//
// The work must touch nothing the main thread uses while it runs: it takes copies (or sole ownership) of
// what it reads and leaves its results where only the completed operation's listener looks. An exception
// out of the work fails the operation with its message.
#include <functional>
#include <memory>

#include "engine/AsyncOperation.h"

namespace engine {

class BackgroundWork {
public:
    static std::shared_ptr<AsyncOperation> Run(std::function<void()> work);
    // step() does a short piece of the work and reports whether more remains.
    static std::shared_ptr<AsyncOperation> RunSteps(std::function<bool()> step);
    // A frame's share of stepped work on the main thread.
    static inline double frameBudgetSeconds = 0.003;
    // Whether work runs on a thread of its own (false: on the main thread, a frame later).
    static bool OffMainThread();
};

}  // namespace engine
