/*
 * Coroutine side of timed waits: awaiting or yielding a Wait stores it in the promise and
 * suspends, so whoever holds the handle can read when to resume. A Routine is move-only and owns
 * the coroutine frame, destroying it unless Release hands it on.
 */
#pragma once
// Resumable routines: C++20 coroutines that yield waits.
//   Routine Intro() { co_await WaitSeconds(0.5f); Log::Write("StartGame"); }
//   StartRoutine(Intro());
// A routine runs at once up to its first wait. Scaled waits hold while the time scale is 0.
#include <coroutine>
#include <exception>
#include <utility>

namespace rw {

struct Wait {
  enum class Kind { NextFrame, Scaled, Real };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
};

inline Wait WaitSeconds(double s) { return {Wait::Kind::Scaled, s}; }
inline Wait WaitRealSeconds(double s) { return {Wait::Kind::Real, s}; }
inline Wait NextFrame() { return {Wait::Kind::NextFrame, 0}; }

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // Calling a coroutine only creates its frame; the body starts at the first resume.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Staying suspended at the end keeps the frame, so done() and error remain readable until the
    // handle is destroyed.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The exception does not leave resume(); the resumer has to look at error.
    void unhandled_exception() { error = std::current_exception(); }
    auto await_transform(Wait w) {
      struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
      };
      // WaitSeconds(0.5) leaves {Scaled, 0.5} here before control returns to the resumer.
      wait = w;
      return Awaiter{};
    }
    auto yield_value(Wait w) { return await_transform(w); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  // The caller must destroy the returned handle; this Routine is left empty.
  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_{};
};

}  // namespace rw
