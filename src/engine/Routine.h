#pragma once
// Routines: C++20 coroutines that run across frames. A function returning engine::Routine may co_await
//   WaitForSeconds{s}     frame-clock seconds; resumes on the first later frame whose clock has reached it
//   NextFrame{}           one frame
//   WaitUntil{pred}       until pred() is true (checked once a frame); when pred captures objects with
//                         destructors, co_await a named WaitUntil: g++ 12 destroys a lambda made inside
//                         the co_await expression twice
//   another Routine       started at once as a child, owned by the same component; resumes when it has
//                         finished (in the same frame). A child never outlives its parent: when the parent
//                         stops or ends, the child stops first (and its own child before it).
//   a RoutineHandle       until that routine has finished (in the same frame); that routine was started
//                         on its own and keeps running if the waiter stops
//   shared_ptr<AsyncOperation>  until the operation is done
// Start a routine with Component::StartRoutine; it runs at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

class Component;

namespace detail {
struct RoutineState {
    uint64_t id = 0;
    bool done = false;
    void* entry = nullptr;                             // the engine's record of it while it is listed
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for it to finish
};

enum class WaitKind { None, Frame, Seconds, Until, Routine, Operation };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t fromFrame = 0;
    int64_t resumeAtNanos = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> routine;
    bool child = false;  // the awaited routine was started by this wait: it stops with its parent
    std::shared_ptr<AsyncOperation> operation;
};
}  // namespace detail

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsValid() const { return state_ != nullptr; }
    // Finished or stopped.
    bool IsDone() const { return !state_ || state_->done; }
    uint64_t Id() const { return state_ ? state_->id : 0; }
    const std::shared_ptr<detail::RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        Component* owner = nullptr;
        std::weak_ptr<detail::RoutineState> state;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Awaiting a routine from inside another starts it as a child.
struct RoutineAwaiter {
    Routine child;
    bool await_ready();
    bool await_suspend(std::coroutine_handle<Routine::promise_type> parent);
    void await_resume() {}
};
inline RoutineAwaiter operator co_await(Routine&& r) { return RoutineAwaiter{std::move(r)}; }

// Waits, to be co_awaited inside a routine.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    // The predicate moves into the routine's wait (or is let go at once when already true), so that the
    // awaiter holds nothing by the time it is destroyed. g++ 12 can destroy a temporary awaiter of a
    // co_await expression twice; an empty std::function survives that.
    mutable std::function<bool()> predicate;
    bool await_ready() const {
        if (predicate && !predicate()) return false;
        predicate = nullptr;
        return true;
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct RoutineHandleAwaiter {
    RoutineHandle handle;
    bool await_ready() const noexcept { return handle.IsDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return {std::move(h)}; }

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
OperationAwaiter operator co_await(std::shared_ptr<Op> op) {
    return {std::static_pointer_cast<AsyncOperation>(std::move(op))};
}

}  // namespace engine
