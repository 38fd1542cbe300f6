#pragma once
// A list of listeners called in the order they were added: a button's onClick, a toggle's onValueChanged.
// Listeners may add or remove listeners (or destroy the sender) while being invoked: each Invoke calls the
// listeners that were there when it began and that have not been removed since.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A copy (an object cloned from a template) has its own listeners, the same functions as the original's.
    Signal(const Signal& o) : next_(o.next_) {
        for (auto& e : o.entries_) entries_.push_back(std::make_shared<Entry>(Entry{e->id, e->fn, true}));
    }
    Signal& operator=(const Signal& o) {
        if (this != &o) {
            Signal copy(o);
            RemoveAllListeners();
            entries_ = std::move(copy.entries_);
            next_ = copy.next_;
        }
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>(Entry{next_++, std::move(listener), true});
        entries_.push_back(entry);
        return entry->id;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) e->live = false;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id; }),
                       entries_.end());
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    int ListenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live) e->fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int next_ = 1;
};

}  // namespace engine
