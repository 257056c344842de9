#pragma once

#include <cstdint>

#include "modules/timer/MultimediaTimer.h"

namespace orv {

class ModuleRegistry;

// A script timer: at each expiry it raises the timer event, with the number
// of expiries before this one, into the movie of the form that started it.
// The timer raises the system timer resolution for as long as it exists.
class AppTimer final : public MultimediaTimer {
 public:
  // The serial names this timer to the system event's callback, which runs
  // on another thread and so must never hold a pointer that may dangle.
  AppTimer(ModuleRegistry& registry, std::int32_t formId, std::uint32_t serial);
  ~AppTimer() override;
  AppTimer(const AppTimer&) = delete;
  AppTimer& operator=(const AppTimer&) = delete;

  void schedule(std::int32_t timerId, std::uint32_t intervalMs, bool periodic) override;
  void cancel() override;
  // On the UI thread: raises the events when the form is open, then counts
  // the expiry either way.
  void onTimer() override;

  std::int32_t timerId() const { return timerId_; }
  std::int32_t formId() const { return formId_; }
  std::uint32_t serial() const { return serial_; }
  std::int32_t count() const { return count_; }
  bool isRunning() const { return eventHandle_ != 0; }

 private:
  ModuleRegistry& registry_;
  std::int32_t timerId_ = 0;
  std::int32_t formId_;
  std::uintptr_t eventHandle_ = 0;
  std::uint32_t resolution_;
  std::int32_t count_ = 0;
  std::uint32_t serial_;
};

}  // namespace orv
