#include <windows.h>

#include "keylock/KeyLockState.h"

namespace orv::keylock {
namespace {

constexpr unsigned kRightButton = 0x02;
// Carried by the key events this library injects itself.
constexpr ULONG_PTR kInjectedMark = 0x6B6C;

HANDLE hookThread = nullptr;
DWORD hookThreadId = 0;
HHOOK keyboardHook = nullptr;
HHOOK mouseHook = nullptr;

// The modifiers as the hook has seen them go down and up. The system's own
// key state is updated only after the low-level hooks ran, so the hook keeps
// its own.
bool altDown = false;
bool ctrlDown = false;
bool winDown = false;

void noteModifier(DWORD vk, bool down) {
  switch (vk) {
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      altDown = down;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      ctrlDown = down;
      break;
    case VK_LWIN:
    case VK_RWIN:
      winDown = down;
      break;
    default:
      break;
  }
}

bool held(unsigned modifiers, bool alt) {
  if ((modifiers & ORV_KEYLOCK_ALT) && !alt) return false;
  if ((modifiers & ORV_KEYLOCK_CTRL) && !ctrlDown) return false;
  if ((modifiers & ORV_KEYLOCK_WIN) && !winDown) return false;
  return true;
}

// The disabled combination this key event belongs to, if any.
const DisabledKey* matchingKey(DWORD vk, bool alt) {
  for (const DisabledKey& key : state().keys) {
    if (key.keyCode == 0 && (key.modifiers & ORV_KEYLOCK_WIN)) {
      if (vk == VK_LWIN || vk == VK_RWIN) return &key;
      continue;
    }
    if (key.keyCode == kRightButton) continue;
    if (key.keyCode == vk && held(key.modifiers, alt)) return &key;
  }
  return nullptr;
}

void report(unsigned keyCode, unsigned modifiers) {
  State& s = state();
  if (s.callback) s.callback(keyCode, modifiers);
  // A hook must answer quickly, so the sent report gives up after a moment.
  if (s.sendWindow && s.sendMessage) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(s.sendWindow, s.sendMessage, keyCode, modifiers, SMTO_ABORTIFHUNG, 100,
                        &ignored);
  }
  if (s.postWindow && s.postMessage) PostMessageW(s.postWindow, s.postMessage, keyCode, modifiers);
}

// Replays a key under another scan code; the injected event passes the hook.
void sendScancode(unsigned scancode, bool down, bool extended) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(scancode);
  input.ki.dwExtraInfo = kInjectedMark;
  input.ki.dwFlags = KEYEVENTF_SCANCODE | (down ? 0 : KEYEVENTF_KEYUP) |
                     (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof(input));
}

LRESULT CALLBACK keyboardProc(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool injectedHere = (key->flags & LLKHF_INJECTED) && key->dwExtraInfo == kInjectedMark;
    noteModifier(key->vkCode, down);
    Locked locked;
    if (!injectedHere) {
      for (const ScancodeMapping& mapping : state().scancodes) {
        if (mapping.from != key->scanCode) continue;
        if (mapping.to != 0) sendScancode(mapping.to, down, key->flags & LLKHF_EXTENDED);
        return 1;
      }
    }
    const bool alt = altDown || (key->flags & LLKHF_ALTDOWN);
    if (const DisabledKey* disabled = matchingKey(key->vkCode, alt)) {
      if (down) report(disabled->keyCode, disabled->modifiers);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK mouseProc(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION &&
      (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK)) {
    Locked locked;
    for (const DisabledKey& key : state().keys) {
      if (key.keyCode != kRightButton) continue;
      if (message == WM_RBUTTONDOWN) report(key.keyCode, key.modifiers);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, message, data);
}

struct Start {
  HANDLE ready;
  HMODULE module;
};

DWORD WINAPI runHooks(void* parameter) {
  const Start start = *static_cast<Start*>(parameter);
  keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProc, start.module, 0);
  mouseHook = SetWindowsHookExW(WH_MOUSE_LL, mouseProc, start.module, 0);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
  SetEvent(start.ready);
  // Low-level hooks are called through this thread's message loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (keyboardHook) UnhookWindowsHookEx(keyboardHook);
  if (mouseHook) UnhookWindowsHookEx(mouseHook);
  keyboardHook = mouseHook = nullptr;
  // The thread holds a reference to the library, so that a host that frees
  // it while the hooks run does not pull the code from under this thread.
  FreeLibraryAndExitThread(start.module, 0);
}

}  // namespace

bool startHooks() {
  if (hookThread) return true;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCWSTR>(&runHooks), &module)) {
    return false;
  }
  Start start{CreateEventW(nullptr, TRUE, FALSE, nullptr), module};
  hookThread = CreateThread(nullptr, 0, runHooks, &start, 0, &hookThreadId);
  if (!hookThread) {
    CloseHandle(start.ready);
    FreeLibrary(module);
    return false;
  }
  WaitForSingleObject(start.ready, INFINITE);
  CloseHandle(start.ready);
  return true;
}

void stopHooks() {
  if (!hookThread) return;
  PostThreadMessageW(hookThreadId, WM_QUIT, 0, 0);
  WaitForSingleObject(hookThread, INFINITE);
  CloseHandle(hookThread);
  hookThread = nullptr;
  hookThreadId = 0;
  altDown = ctrlDown = winDown = false;
}

}  // namespace orv::keylock
