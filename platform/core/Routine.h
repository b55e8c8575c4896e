#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace toad {

// A timed routine: a coroutine that waits seconds of game time between its steps.
//   Routine fade() { while (v > 0) { v -= 0.1f; co_await WaitSeconds{0.05f}; } }
// Start it with Component::startRoutine; it stands still while the time scale is 0 and ends
// with its component.
class Routine {
  public:
    struct promise_type {
        float wait = 0;
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    // Runs to the next wait. Returns the seconds to wait, or a negative value when finished.
    // An exception thrown inside the routine is rethrown here.
    float resume() {
        m_handle.resume();
        if (auto failure = std::exchange(m_handle.promise().failure, nullptr)) {
            std::rethrow_exception(failure);
        }
        return m_handle.done() ? -1.0f : m_handle.promise().wait;
    }

  private:
    void destroy() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// co_await WaitSeconds{s}: resume after s seconds of game time (0: the next frame).
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = seconds; }
    void await_resume() const noexcept {}
};

} // namespace toad
