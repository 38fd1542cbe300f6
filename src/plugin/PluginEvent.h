#pragma once
// A list of listeners that may be added to and removed from any thread while it is being raised.
// Raising calls a snapshot of the list, so a listener may remove itself (or add others) safely.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace BrelkPlugin {

template <class... Args>
class PluginEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id by which the listener is removed.
    int Add(Listener listener) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        next->emplace_back(++lastId_, std::make_shared<Listener>(std::move(listener)));
        list_ = std::move(next);
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>();
        for (auto& e : *list_)
            if (e.first != id) next->push_back(e);
        list_ = std::move(next);
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_->size();
    }
    bool HasListeners() const { return Count() > 0; }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        for (auto& e : *snapshot) (*e.second)(args...);
    }

private:
    using List = std::vector<std::pair<int, std::shared_ptr<Listener>>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
    int lastId_ = 0;
};

}  // namespace BrelkPlugin
