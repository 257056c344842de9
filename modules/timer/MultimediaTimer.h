#pragma once

#include <cstdint>

namespace orv {

// A system timer event that can be scheduled, cancelled and that reacts to
// its expiries.
class MultimediaTimer {
 public:
  virtual ~MultimediaTimer() = default;

  virtual void schedule(std::int32_t timerId, std::uint32_t intervalMs, bool periodic) = 0;
  virtual void cancel() = 0;
  // One expiry.
  virtual void onTimer() = 0;
};

}  // namespace orv
