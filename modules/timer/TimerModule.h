#pragma once

#include <orv/RuntimeModule.h>

#include <cstdint>
#include <map>
#include <memory>

#include "modules/timer/AppTimer.h"

namespace orv {

class ModuleRegistry;

// orv.Application.Timer: high-resolution timers that raise timer events into
// the movie of the form that started them.
//
// Expiries arrive on a system thread. The events are raised on the UI
// thread instead, through a message the expiring thread sends and waits for:
// there the forms map cannot change under the lookup, and a timer that was
// released meanwhile is simply not found.
class TimerModule final : public RuntimeModule {
 public:
  static constexpr char16_t kName[] = u"orv.Application.Timer";

  explicit TimerModule(ModuleRegistry& registry);
  ~TimerModule() override;

  // Opens the way from the timer threads to the UI thread; on the UI thread.
  bool initialise() override;
  void tick() override {}

  // Starts a timer under the id; one that ran under the same id is cancelled
  // and released first, so no timer ever runs out of the movie's reach.
  void startTimer(std::int32_t formId, std::int32_t timerId, std::uint32_t intervalMs,
                  bool periodic);
  void stopTimer(std::int32_t timerId);
  void stopAll();

  // Cancels and releases every timer and closes the way to the UI thread.
  // The application calls it before it destroys the forms.
  void shutdown();

  const std::map<std::int32_t, std::unique_ptr<AppTimer>>& timers() const { return timers_; }

 private:
  // The UI thread's side of an expiry.
  static void expired(std::uint32_t serial);

  ModuleRegistry& registry_;
  std::map<std::int32_t, std::unique_ptr<AppTimer>> timers_;
  std::uint32_t lastSerial_ = 0;
};

}  // namespace orv
