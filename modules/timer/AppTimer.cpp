/*
 * Connects a script timer to a system timer event. The constructor raises the timer resolution,
 * schedule starts the event, and onTimer passes an expiry on to the form.
 */
#include "modules/timer/AppTimer.h"

#include "bridge/Events.h"
#include "bridge/ModuleRegistry.h"
#include "modules/timer/SystemTimer.h"

namespace orv {

AppTimer::AppTimer(ModuleRegistry& registry, std::int32_t formId, std::uint32_t serial)
    : registry_(registry),
      formId_(formId),
      resolution_(system_timer::finestResolution()),
      serial_(serial) {
  system_timer::beginPeriod(resolution_);
}

AppTimer::~AppTimer() {
  // The event ends before the resolution it was started with is given back.
  cancel();
  system_timer::endPeriod(resolution_);
}

void AppTimer::schedule(std::int32_t timerId, std::uint32_t intervalMs, bool periodic) {
  // Overwrites the stored handle, so a running event has to be cancelled before another is
  // scheduled.
  timerId_ = timerId;
  eventHandle_ = system_timer::startEvent(intervalMs, resolution_, periodic, serial_);
}

void AppTimer::cancel() {
  if (eventHandle_ == 0) return;
  system_timer::killEvent(eventHandle_);
  eventHandle_ = 0;
}

void AppTimer::onTimer() {
  // The form is looked up by id each time because it may have closed meanwhile. The first expiry
  // reports count 0.
  if (FormLink* form = registry_.formById(formId_)) events::raiseTimer(*form, timerId_, count_);
  ++count_;
}

}  // namespace orv
