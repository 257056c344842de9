/*
 * Reads and sets environment variables through the C library, converting names and values between
 * UTF-16 and UTF-8.
 */
#include "modules/application/Environment.h"

#include <cstdlib>

#include "util/text/Utf8.h"

namespace orv::environment {

std::optional<std::u16string> read(const std::u16string& name) {
  const char* value = std::getenv(text::utf16ToUtf8(name).c_str());
  if (!value) return std::nullopt;
  std::u16string wide = text::utf8ToUtf16(value);
  // The longest accepted value has 2047 units, counted after conversion to UTF-16.
  if (wide.size() >= kValueRoom) return std::nullopt;
  return wide;
}

void write(const std::u16string& name, const std::u16string& value) {
  setenv(text::utf16ToUtf8(name).c_str(), text::utf16ToUtf8(value).c_str(), 1);
}

}  // namespace orv::environment
