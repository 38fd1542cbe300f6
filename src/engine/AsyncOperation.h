#pragma once
// An operation that completes over frames (a scene load or unload, a web request). Routines can
// co_await a std::shared_ptr<AsyncOperation>; others can poll isDone or add a completion listener.
// Everything here is used on the main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    bool succeeded() const { return succeeded_; }
    float progress() const { return progress_; }
    const std::string& error() const { return error_; }

    // Called once when the operation finishes; at once when it already has. A throw from a listener called
    // at the finish is logged, and the other listeners still run.
    void OnCompleted(std::function<void(AsyncOperation&)> listener);

    // For the code that runs the operation.
    void SetProgress(float p) { progress_ = p; }
    void Complete(bool success, std::string error = {});

private:
    bool done_ = false;
    bool succeeded_ = false;
    float progress_ = 0.f;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> listeners_;
};

}  // namespace engine
