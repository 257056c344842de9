#include "modules/timer/SystemTimer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace orv::system_timer {
namespace {

std::atomic<ExpiryCallback> expiryCallback{nullptr};

// One event's thread waits here between expiries; killing the event wakes
// it so that it ends at once.
struct Event {
  std::mutex mutex;
  std::condition_variable wake;
  bool killed = false;
};

std::mutex eventsMutex;
std::map<std::uintptr_t, std::shared_ptr<Event>> events;
std::uintptr_t lastHandle = 0;

void runEvent(std::shared_ptr<Event> event, std::chrono::milliseconds delay, bool periodic,
              std::uint32_t userData) {
  auto due = std::chrono::steady_clock::now() + delay;
  for (;;) {
    {
      std::unique_lock lock(event->mutex);
      if (event->wake.wait_until(lock, due, [&] { return event->killed; })) return;
    }
    if (ExpiryCallback callback = expiryCallback.load()) callback(userData);
    if (!periodic) return;
    due += delay;
  }
}

}  // namespace

void setExpiryCallback(ExpiryCallback callback) { expiryCallback.store(callback); }

std::uint32_t finestResolution() { return 1; }
void beginPeriod(std::uint32_t) {}
void endPeriod(std::uint32_t) {}

std::uintptr_t startEvent(std::uint32_t delayMs, std::uint32_t, bool periodic,
                          std::uint32_t userData) {
  auto event = std::make_shared<Event>();
  std::uintptr_t handle = 0;
  {
    std::lock_guard lock(eventsMutex);
    handle = ++lastHandle;
    events.emplace(handle, event);
  }
  // Detached: a kill must not wait for an expiry that is being delivered.
  std::thread(runEvent, event, std::chrono::milliseconds(delayMs == 0 ? 1 : delayMs), periodic,
              userData)
      .detach();
  return handle;
}

void killEvent(std::uintptr_t handle) {
  std::shared_ptr<Event> event;
  {
    std::lock_guard lock(eventsMutex);
    const auto found = events.find(handle);
    if (found == events.end()) return;
    event = found->second;
    events.erase(found);
  }
  std::lock_guard lock(event->mutex);
  event->killed = true;
  event->wake.notify_all();
}

}  // namespace orv::system_timer
