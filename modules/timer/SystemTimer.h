#pragma once

#include <cstdint>

// The system's high-resolution timer events (SystemTimer_win32.cpp: the
// multimedia timers; SystemTimer_posix.cpp: a thread per event). Expiries are
// reported on a thread of the system, never on the caller's.
namespace orv::system_timer {

// The finest resolution the device offers, in milliseconds: its minimum
// period, brought down to its maximum period when that is smaller.
std::uint32_t finestResolution();

// Raise and lower the system's timer resolution; calls pair up.
void beginPeriod(std::uint32_t resolution);
void endPeriod(std::uint32_t resolution);

// The one function that receives every expiry, with the user data of its
// event. Set it before the first event starts.
using ExpiryCallback = void (*)(std::uint32_t userData);
void setExpiryCallback(ExpiryCallback callback);

// Starts a timer event that reports the user data at every expiry (once for
// a one-shot event). The handle is 0 when the system refuses.
std::uintptr_t startEvent(std::uint32_t delayMs, std::uint32_t resolution, bool periodic,
                          std::uint32_t userData);

// Ends an event; an expiry already under way may still report.
void killEvent(std::uintptr_t handle);

}  // namespace orv::system_timer
