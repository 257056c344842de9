// The exports of the key-locking library. Keys and the right mouse button
// are locked by low-level hooks on a thread of the library's own, shell
// items by hiding their windows.

#include <windows.h>

#include <algorithm>

#include "keylock/KeyLockExports.h"
#include "keylock/KeyLockState.h"

namespace orv::keylock {

State& state() {
  static State* shared = [] {
    auto* made = new State;  // lives as long as the process; hooks may still run at exit
    InitializeCriticalSection(&made->lock);
    return made;
  }();
  return *shared;
}

namespace {

bool sameKey(const DisabledKey& key, unsigned keyCode, unsigned modifiers) {
  return key.keyCode == keyCode && key.modifiers == modifiers;
}

bool isLockKey(unsigned keyCode) {
  return keyCode == VK_CAPITAL || keyCode == VK_NUMLOCK || keyCode == VK_SCROLL;
}

void pressAndRelease(unsigned keyCode) {
  INPUT inputs[2]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(keyCode);
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace
}  // namespace orv::keylock

using namespace orv::keylock;

extern "C" {

int ORV_KEYLOCK_API wlVersion(void) { return 0x0100; }

int ORV_KEYLOCK_API wlDisableKey(void* window, unsigned keyCode, unsigned modifiers,
                                 int disable) {
  {
    Locked locked;
    auto& keys = state().keys;
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const DisabledKey& key) {
                                return sameKey(key, keyCode, modifiers);
                              }),
               keys.end());
    if (disable) keys.push_back({window, keyCode, modifiers});
  }
  return disable ? (startHooks() ? 1 : 0) : 1;
}

int ORV_KEYLOCK_API wlIsKeyDisabled(unsigned keyCode, unsigned modifiers) {
  Locked locked;
  for (const DisabledKey& key : state().keys) {
    if (sameKey(key, keyCode, modifiers)) return 1;
  }
  return 0;
}

int ORV_KEYLOCK_API wlGetDisabledKey(int index, unsigned* keyCode, unsigned* modifiers) {
  Locked locked;
  const auto& keys = state().keys;
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return 0;
  if (keyCode) *keyCode = keys[index].keyCode;
  if (modifiers) *modifiers = keys[index].modifiers;
  return 1;
}

int ORV_KEYLOCK_API wlSetKeySendMessage(void* window, unsigned message) {
  Locked locked;
  state().sendWindow = static_cast<HWND>(window);
  state().sendMessage = message;
  return 1;
}

int ORV_KEYLOCK_API wlSetKeyPostMessage(void* window, unsigned message) {
  Locked locked;
  state().postWindow = static_cast<HWND>(window);
  state().postMessage = message;
  return 1;
}

int ORV_KEYLOCK_API wlSetKeyCallback(KeyLockCallback callback) {
  Locked locked;
  state().callback = callback;
  return 1;
}

int ORV_KEYLOCK_API wlRestoreAll(void) {
  {
    Locked locked;
    state().keys.clear();
    state().scancodes.clear();
  }
  showAllItems();
  return 1;
}

int ORV_KEYLOCK_API wlDisableItem(unsigned item, int disable) {
  return setItemHidden(item, disable != 0) ? 1 : 0;
}

int ORV_KEYLOCK_API wlIsItemDisabled(unsigned item) { return isItemHidden(item) ? 1 : 0; }

// Since the NT 6 family the login screen has no replaceable component; the
// three exports say so and change nothing.
int ORV_KEYLOCK_API wlInstallGina(unsigned) { return 0; }
int ORV_KEYLOCK_API wlUninstallGina(unsigned) { return 0; }
int ORV_KEYLOCK_API wlIsGinaInstalled(void) { return 0; }

int ORV_KEYLOCK_API wlIsNTSystem(void) { return (GetVersion() & 0x80000000u) == 0 ? 1 : 0; }

int ORV_KEYLOCK_API wlNeedGinaInstall(void) { return wlIsNTSystem(); }

int ORV_KEYLOCK_API wlExitWindows(unsigned flags) { return ExitWindowsEx(flags, 0) ? 1 : 0; }

unsigned ORV_KEYLOCK_API wlWinVersion(void) { return GetVersion(); }

int ORV_KEYLOCK_API wlGetKeyState(unsigned keyCode) {
  if (isLockKey(keyCode)) return (GetKeyState(static_cast<int>(keyCode)) & 1) ? 1 : 0;
  return (GetAsyncKeyState(static_cast<int>(keyCode)) & 0x8000) ? 1 : 0;
}

int ORV_KEYLOCK_API wlSetKeyState(unsigned keyCode, int on) {
  if (!isLockKey(keyCode)) return 0;
  if (wlGetKeyState(keyCode) != (on ? 1 : 0)) pressAndRelease(keyCode);
  return 1;
}

int ORV_KEYLOCK_API wlIsAdmin(void) {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators)) {
    return 0;
  }
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member ? 1 : 0;
}

int ORV_KEYLOCK_API wlEnableAutologin(const wchar_t*, const wchar_t*, const wchar_t*, int) {
  return 0;
}

int ORV_KEYLOCK_API wlMapScancode(unsigned from, unsigned to) {
  {
    Locked locked;
    auto& mappings = state().scancodes;
    mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                  [&](const ScancodeMapping& m) { return m.from == from; }),
                   mappings.end());
    if (from != to) mappings.push_back({from, to});
  }
  return from != to ? (startHooks() ? 1 : 0) : 1;
}

int ORV_KEYLOCK_API wlDisableDesktopIcon(int disable) {
  return setDesktopIconsHidden(disable != 0) ? 1 : 0;
}

int ORV_KEYLOCK_API wlDesktopIconCount(void) { return desktopIconCount(); }

int ORV_KEYLOCK_API wlRestoreDesktopIcons(void) { return setDesktopIconsHidden(false) ? 1 : 0; }

int ORV_KEYLOCK_API wlExit(void) {
  wlRestoreAll();
  stopHooks();
  return 1;
}

}  // extern "C"
