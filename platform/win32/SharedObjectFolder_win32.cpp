#include "platform/SharedObjectFolder.h"

#include <windows.h>

#include <filesystem>

#include "util/system/SystemHelper.h"

namespace orv {

std::u16string sharedObjectFolder() {
  const std::u16string appData = SystemHelper::instance().appDataPath();
  wchar_t module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  if (appData.empty() || length == 0 || length >= MAX_PATH) return {};
  const std::filesystem::path program(std::wstring(module, length));
  return (std::filesystem::path(appData) / program.stem() / L"Shared Objects").u16string();
}

}  // namespace orv
