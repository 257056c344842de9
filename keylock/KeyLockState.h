#pragma once

#include <windows.h>

#include <vector>

#include "keylock/KeyLockExports.h"

// What the library has been asked to lock, shared by the exports (on the
// caller's threads) and the hooks (on the library's own hook thread). Every
// access holds the state's lock.
namespace orv::keylock {

struct DisabledKey {
  void* window;
  unsigned keyCode;
  unsigned modifiers;
};

struct ScancodeMapping {
  unsigned from;
  unsigned to;
};

struct State {
  CRITICAL_SECTION lock;
  std::vector<DisabledKey> keys;
  std::vector<ScancodeMapping> scancodes;
  // Where swallowed key presses are reported.
  HWND sendWindow = nullptr;
  UINT sendMessage = 0;
  HWND postWindow = nullptr;
  UINT postMessage = 0;
  KeyLockCallback callback = nullptr;
};

State& state();

// Holds the state's lock for a scope.
class Locked {
 public:
  Locked() { EnterCriticalSection(&state().lock); }
  ~Locked() { LeaveCriticalSection(&state().lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// The hook thread runs while anything is disabled or mapped; starting it
// again while it runs does nothing. stopHooks waits until it has ended.
bool startHooks();
void stopHooks();

// Shell items and desktop icons, hidden and shown again.
bool setItemHidden(unsigned item, bool hidden);
bool isItemHidden(unsigned item);
void showAllItems();
bool setDesktopIconsHidden(bool hidden);
int desktopIconCount();

}  // namespace orv::keylock
