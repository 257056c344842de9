#include <windows.h>

#include "keylock/KeyLockState.h"

namespace orv::keylock {
namespace {

// What this library hid, by item number; only those are shown again.
bool hidden[8] = {};
bool iconsHidden = false;

HWND taskbar() { return FindWindowW(L"Shell_TrayWnd", nullptr); }

HWND startButton() {
  // Newer shells keep the button inside the taskbar, older ones as a
  // top-level window of its own.
  if (HWND tray = taskbar()) {
    if (HWND button = FindWindowExW(tray, nullptr, L"Start", nullptr)) return button;
    if (HWND button = FindWindowExW(tray, nullptr, L"Button", nullptr)) return button;
  }
  return FindWindowW(L"Button", L"Start");
}

HWND desktop() { return FindWindowW(L"Progman", nullptr); }

HWND desktopIcons() {
  HWND view = FindWindowExW(desktop(), nullptr, L"SHELLDLL_DefView", nullptr);
  return FindWindowExW(view, nullptr, L"SysListView32", nullptr);
}

HWND itemWindow(unsigned item) {
  switch (item) {
    case ORV_KEYLOCK_DESKTOP:
      return desktop();
    case ORV_KEYLOCK_START_BUTTON:
      return startButton();
    case ORV_KEYLOCK_TASKBAR:
      return taskbar();
    default:
      return nullptr;
  }
}

bool isKnown(unsigned item) {
  return item == ORV_KEYLOCK_DESKTOP || item == ORV_KEYLOCK_START_BUTTON ||
         item == ORV_KEYLOCK_TASKBAR;
}

}  // namespace

bool setItemHidden(unsigned item, bool hide) {
  if (!isKnown(item)) return false;
  // The state is kept even when this desktop has no such window, so that
  // the query reports what the movie asked for.
  hidden[item] = hide;
  if (HWND window = itemWindow(item)) {
    ShowWindow(window, hide ? SW_HIDE : SW_SHOW);
    EnableWindow(window, hide ? FALSE : TRUE);
  }
  return true;
}

bool isItemHidden(unsigned item) { return isKnown(item) && hidden[item]; }

void showAllItems() {
  for (unsigned item : {ORV_KEYLOCK_DESKTOP, ORV_KEYLOCK_START_BUTTON, ORV_KEYLOCK_TASKBAR}) {
    if (hidden[item]) setItemHidden(item, false);
  }
  if (iconsHidden) setDesktopIconsHidden(false);
}

bool setDesktopIconsHidden(bool hide) {
  iconsHidden = hide;
  if (HWND icons = desktopIcons()) ShowWindow(icons, hide ? SW_HIDE : SW_SHOW);
  return true;
}

int desktopIconCount() {
  HWND icons = desktopIcons();
  constexpr UINT kGetItemCount = 0x1004;  // LVM_GETITEMCOUNT
  return icons ? static_cast<int>(SendMessageW(icons, kGetItemCount, 0, 0)) : 0;
}

}  // namespace orv::keylock
