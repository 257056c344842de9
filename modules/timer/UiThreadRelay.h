#pragma once

#include <cstdint>

// Carries a value from a system thread to the UI thread and waits there
// until the UI thread has handled it, so that the handler may touch forms
// and the registry, which only the UI thread changes. On Windows the value
// travels as a message sent to a message-only window of the UI thread
// (UiThreadRelay_win32.cpp); natively there is no UI thread and the handler
// runs under a lock on the caller's thread (UiThreadRelay_posix.cpp).
namespace orv::ui_relay {

using Handler = void (*)(std::uint32_t value);

// Called on the UI thread; true when the relay is ready. Opening again
// replaces the handler.
bool open(Handler handler);

// Stops delivering; a value sent afterwards is dropped. UI thread only.
void close();

// Hands the value to the handler on the UI thread and returns when it ran
// (or at once when the relay is closed).
void deliver(std::uint32_t value);

// Held by the UI thread's own work on what the handler touches. On Windows
// the handler runs on the UI thread itself and this does nothing; natively it
// keeps the handler out while it is held.
class Section {
 public:
  Section();
  ~Section();
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
};

}  // namespace orv::ui_relay
