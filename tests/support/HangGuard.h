#pragma once

// How long a test waits for what takes a moment before it calls the wait a
// hang. A hang lasts forever, while a sanitized launcher on a machine busy
// with other tests can take seconds for one run; so the limit lies far
// beyond the slowest run seen, and only ends a wait that would never end.
#include <time.h>

#include <chrono>
#include <functional>

namespace ombrelux::launcher::testing {

inline constexpr std::chrono::seconds kHangLimit{60};

// Asks `done` every millisecond until it holds or kHangLimit has passed;
// gives its last answer.
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + kHangLimit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    const timespec pause = {0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace ombrelux::launcher::testing
