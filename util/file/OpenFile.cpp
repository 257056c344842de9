#include "util/file/OpenFile.h"

#ifdef _WIN32
#include <string>

#include "util/text/WideCast.h"
#else
#include "util/text/Utf8.h"
#endif

namespace orv::file {

std::FILE* openFile(const std::u16string& path, const char* mode) {
  if (mode == nullptr) {
    return nullptr;
  }
#ifdef _WIN32
  // Modes are plain ASCII, so widening each byte is the whole conversion.
  std::wstring wideMode;
  for (const char* c = mode; *c != '\0'; ++c) {
    wideMode.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
  }
  return _wfopen(text::wide(path), wideMode.c_str());
#else
  return std::fopen(text::utf16ToUtf8(path).c_str(), mode);
#endif
}

}  // namespace orv::file
