#pragma once
// Timed sequences as C++20 coroutines. A behaviour starts one with startSequence(); the
// sequencer resumes it between frames on game time and destroys it when it ends or its
// object is removed. Inside: `co_await NextFrame{};` or `co_await WaitSeconds{0.4f};`.
// g++ 12: build lambdas and awaitables in their own statement, never inside the co_await
// expression, and do not capture in coroutine lambdas.
#include <coroutine>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    // What the sequence waits for when suspended.
    enum class Wait { Start, Frame, Seconds } wait = Wait::Start;
    float seconds = 0.0f;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

// Resume in the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::promise_type::Wait::Frame;
  }
  void await_resume() const noexcept {}
};

// Resume once this many seconds of game time have passed (never while paused).
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::promise_type::Wait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
