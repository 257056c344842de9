/*
 * Puts the key-locking library on disk, loads it and forwards calls to its exports. load fills a
 * table of addresses in the order of kExportNames, and the forwarding methods look their function
 * up there by name for each call. A function that is not resolved turns its call into a no-op, or
 * into false for a query, so the methods may be called before load or after unload.
 */
#include "modules/kiosk/KeyLockLibrary.h"

#include <cstring>

#include "keylock/KeyLockExports.h"
#include "util/file/WholeFile.h"
#include "util/system/SystemHelper.h"

namespace orv {

// Indexes into this table are also indexes into exports_, so the order matters to callers of
// exportAddress. The number of names must equal kExportCount: a missing entry would be a null
// pointer, which strcmp must not receive.
const std::array<const char*, KeyLockDll::kExportCount> KeyLockDll::kExportNames = {
    "wlVersion",           "wlDisableKey",         "wlIsKeyDisabled",      "wlGetDisabledKey",
    "wlSetKeySendMessage", "wlSetKeyPostMessage",  "wlSetKeyCallback",     "wlRestoreAll",
    "wlDisableItem",       "wlIsItemDisabled",     "wlInstallGina",        "wlUninstallGina",
    "wlIsGinaInstalled",   "wlIsNTSystem",         "wlNeedGinaInstall",    "wlExitWindows",
    "wlWinVersion",        "wlGetKeyState",        "wlSetKeyState",        "wlIsAdmin",
    "wlEnableAutologin",   "wlMapScancode",        "wlDisableDesktopIcon", "wlDesktopIconCount",
    "wlRestoreDesktopIcons", "wlExit",
};

bool KeyLockDll::load(const void* bytes, std::size_t length, const std::u16string& folder) {
  // A library from an earlier load is freed first, since Windows does not let the file of a loaded
  // library be overwritten.
  unload();
  path_ = folder;
  if (path_.empty() || path_.back() != kPathSeparator) path_ += kPathSeparator;
  path_ += kFileName;
  if (!file::writeWholeFile(path_, bytes, length)) return false;
  if (!library_.load(path_)) return false;
  for (std::size_t index = 0; index < kExportCount; ++index) {
    exports_[index] = library_.symbol(kExportNames[index]);
    // Stops at the first missing export and leaves complete_ false; the addresses found so far
    // stay in the table until unload.
    if (!exports_[index]) return false;
  }
  complete_ = true;
  return true;
}

// The addresses are cleared along with the library, because they point into its memory and would
// dangle after it is freed.
void KeyLockDll::unload() {
  exports_.fill(nullptr);
  complete_ = false;
  library_.unload();
}

// Function is taken from the library's header with decltype, which gives the cast the declared
// signature without linking against the function. The name must match the entry in kExportNames
// exactly. The result is null both for an unknown name and for an export that was not resolved, so
// callers test it before the call.
template <typename Function>
Function KeyLockDll::resolved(const char* name) const {
  for (std::size_t index = 0; index < kExportCount; ++index) {
    if (std::strcmp(kExportNames[index], name) == 0) {
      return reinterpret_cast<Function>(exports_[index]);
    }
  }
  return nullptr;
}

void KeyLockDll::disableKey(WindowHandle window, std::uint32_t keyCode, std::uint32_t modifiers,
                            bool disable) {
  if (auto call = resolved<decltype(&wlDisableKey)>("wlDisableKey")) {
    call(window, keyCode, modifiers, disable ? 1 : 0);
  }
}

void KeyLockDll::disableItem(std::uint32_t item, bool disable) {
  if (auto call = resolved<decltype(&wlDisableItem)>("wlDisableItem")) call(item, disable ? 1 : 0);
}

bool KeyLockDll::isGinaInstalled() {
  auto call = resolved<decltype(&wlIsGinaInstalled)>("wlIsGinaInstalled");
  // An unresolved export reads as not installed.
  return call && call() != 0;
}

void KeyLockDll::installGina(std::uint32_t code) {
  if (auto call = resolved<decltype(&wlInstallGina)>("wlInstallGina")) call(code);
}

void KeyLockDll::uninstallGina(std::uint32_t code) {
  if (auto call = resolved<decltype(&wlUninstallGina)>("wlUninstallGina")) call(code);
}

}  // namespace orv
