#include "app/TemporaryFolder.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>

#include "util/text/WideCast.h"

namespace orv {

std::u16string temporaryFolderName(std::uint32_t milliseconds, std::uint32_t processId,
                                   std::uint32_t threadId) {
  const std::uint32_t value =
      ((milliseconds ^ processId) & 0xFFFF0000u) | ((threadId ^ processId) & 0x0000FFFFu);
  char name[32];
  std::snprintf(name, sizeof name, "wrd%x.~lk", static_cast<unsigned>(value));
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

std::u16string createTemporaryFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH, path);
  if (length == 0 || length > MAX_PATH) return {};
  std::u16string folder = text::fromWide(path, length);
  folder += temporaryFolderName(timeGetTime(), GetCurrentProcessId(), GetCurrentThreadId());
  if (!CreateDirectoryW(text::wide(folder), nullptr)) return {};
  return folder;
}

void removeTemporaryFolder(const std::u16string& folder) {
  if (folder.empty()) return;
  WIN32_FIND_DATAW entry;
  const std::u16string pattern = folder + u"\\*.*";
  HANDLE search = FindFirstFileW(text::wide(pattern), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::u16string name = text::fromWide(entry.cFileName);
      if (name != u"." && name != u"..") DeleteFileW(text::wide(folder + u"\\" + name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  // The shell removes what is left: subfolders and files that were in use.
  std::u16string source = folder;
  source.push_back(u'\0');  // the list ends with two zeros; c_str adds the second
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = text::wide(source);
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  SHFileOperationW(&operation);
}

}  // namespace orv
