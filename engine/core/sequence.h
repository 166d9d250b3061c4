#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Perform() { co_await wait(1.1f); do_a(); co_await wait(3); do_b(); }
//   start_sequence(Perform());
//
// The first segment runs at once, up to its first wait. The World resumes a
// waiting sequence once its game-time delay has passed; all of a component's
// sequences end for good when its object stops being active in the scene.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

class Sequence {
 public:
  struct promise_type {
    Component* owner = nullptr;
    uint32_t epoch = 0;  // the owner's sequence epoch when started; stale means stopped
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// co_await wait(seconds): resume after that many game seconds.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }

}  // namespace engine
