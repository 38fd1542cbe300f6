/*
 * Records, at the moment a routine suspends, what it is waiting for. Each awaiter fills the wait
 * state in the routine's promise, and the scheduler reads it later to decide when to resume. Waits
 * on another routine also register the waiter with that routine, so that its end can wake it.
 */
#include "engine/Routine.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
detail::WaitState& waitOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().wait; }
}  // namespace

bool RoutineAwaiter::await_ready() { return !child; }

bool RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) {
    Component* owner = parent.promise().owner;
    // The child runs up to its first wait inside this call, so it may be over before the parent
    // has suspended.
    RoutineHandle h = Engine::Get().StartRoutine(owner, std::move(child));
    if (h.IsDone()) return false;  // finished at once: carry on without a frame's pause
    auto& w = waitOf(parent);
    w.kind = detail::WaitKind::Routine;
    w.routine = h.State();
    w.child = true;
    // The list holds weak references, so a waiter that goes away first is simply skipped.
    w.routine->waiters.push_back(parent.promise().state);
    return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& e = Engine::Get();
    auto& w = waitOf(h);
    w.kind = detail::WaitKind::Seconds;
    w.fromFrame = e.FrameCount();
    // Zero, negative and NaN all become 0, which still waits for a later frame.
    double s = seconds > 0 ? seconds : 0;
    // For 0.25 seconds this adds 250000000 nanoseconds to the current clock.
    w.resumeAtNanos = e.NowNanos() + static_cast<int64_t>(std::llround(s * 1e9));
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = waitOf(h);
    w.kind = detail::WaitKind::Frame;
    w.fromFrame = Engine::Get().FrameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = waitOf(h);
    w.kind = detail::WaitKind::Until;
    w.fromFrame = Engine::Get().FrameCount();
    w.until = std::move(predicate);
    predicate = nullptr;
}

void RoutineHandleAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = waitOf(h);
    w.kind = detail::WaitKind::Routine;
    w.routine = handle.State();
    if (w.routine) w.routine->waiters.push_back(h.promise().state);
}

bool OperationAwaiter::await_ready() const noexcept { return !operation || operation->isDone(); }

void OperationAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = waitOf(h);
    w.kind = detail::WaitKind::Operation;
    w.operation = operation;
}

}  // namespace engine
