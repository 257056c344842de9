#include "modules/timer/SystemTimer.h"

#include <windows.h>

#include <mmsystem.h>

#include <atomic>

namespace orv::system_timer {
namespace {

std::atomic<ExpiryCallback> expiryCallback{nullptr};

void CALLBACK expired(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  if (ExpiryCallback callback = expiryCallback.load()) callback(static_cast<std::uint32_t>(user));
}

}  // namespace

void setExpiryCallback(ExpiryCallback callback) { expiryCallback.store(callback); }

std::uint32_t finestResolution() {
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR) return 1;
  return caps.wPeriodMin > caps.wPeriodMax ? caps.wPeriodMax : caps.wPeriodMin;
}

void beginPeriod(std::uint32_t resolution) { timeBeginPeriod(resolution); }
void endPeriod(std::uint32_t resolution) { timeEndPeriod(resolution); }

std::uintptr_t startEvent(std::uint32_t delayMs, std::uint32_t resolution, bool periodic,
                          std::uint32_t userData) {
  return timeSetEvent(delayMs, resolution, &expired, userData,
                      (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION);
}

void killEvent(std::uintptr_t handle) { timeKillEvent(static_cast<UINT>(handle)); }

}  // namespace orv::system_timer
