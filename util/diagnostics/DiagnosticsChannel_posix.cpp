#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/diagnostics/DiagnosticsChannel.h"
#include "util/text/Utf8.h"

namespace orv::diagnostics {

void writeToChannel(std::u16string_view line) {
  std::string bytes = text::utf16ToUtf8(line);
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

std::FILE* openTraceFile() {
  const char* path = std::getenv("ORV_TRACE_FILE");
  if (!path || !*path) return nullptr;
  return std::fopen(path, "ab");
}

}  // namespace orv::diagnostics
