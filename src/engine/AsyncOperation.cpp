/*
 * Settles an operation once and hands the result to its listeners in the order they were added.
 */
#include "engine/AsyncOperation.h"

#include "engine/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> listener) {
    if (!listener) return;
    if (done_) {
        listener(*this);
        return;
    }
    listeners_.push_back(std::move(listener));
}

void AsyncOperation::Complete(bool success, std::string error) {
    if (done_) return;
    done_ = true;
    succeeded_ = success;
    error_ = std::move(error);
    progress_ = 1.f;
    // Moved out first, so a listener that adds another cannot disturb this loop; done_ is already
    // set, so the new one runs at once.
    auto ls = std::move(listeners_);
    listeners_.clear();
    auto keep = weak_from_this().lock();  // stay alive while listeners run
    for (auto& l : ls) {
        try {
            l(*this);
        } catch (...) {
            Debug::LogCurrentException();  // the other listeners still hear of it
        }
    }
}

}  // namespace engine
