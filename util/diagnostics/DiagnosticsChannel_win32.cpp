#include <windows.h>

#include <cstdio>
#include <string>

#include "util/diagnostics/DiagnosticsChannel.h"
#include "util/text/WideCast.h"

namespace orv::diagnostics {

void writeToChannel(std::u16string_view line) {
  std::u16string text(line);
  text.push_back(u'\n');
  OutputDebugStringW(text::wide(text));
}

std::FILE* openTraceFile() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetEnvironmentVariableW(L"ORV_TRACE_FILE", path, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return nullptr;
  return _wfopen(path, L"ab");
}

}  // namespace orv::diagnostics
