#pragma once

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orv::testing {

// Waits, and on Windows keeps the test thread's messages flowing meanwhile:
// the test thread is the UI thread, to which timer expiries are sent.
inline void letTimePass(std::chrono::milliseconds duration) {
#ifdef _WIN32
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(1);
  } while (std::chrono::steady_clock::now() < end);
#else
  std::this_thread::sleep_for(duration);
#endif
}

}  // namespace orv::testing
