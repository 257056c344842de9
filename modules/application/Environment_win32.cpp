#include "modules/application/Environment.h"

#include <windows.h>

#include <vector>

#include "util/text/WideCast.h"

namespace orv::environment {

std::optional<std::u16string> read(const std::u16string& name) {
  std::vector<wchar_t> room(kValueRoom, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(text::wide(name), room.data(), static_cast<DWORD>(room.size()));
  // A value that does not fit reports the size it needs, which is larger
  // than the room.
  if (length == 0 || length >= room.size()) return std::nullopt;
  return text::fromWide(room.data(), length);
}

void write(const std::u16string& name, const std::u16string& value) {
  SetEnvironmentVariableW(text::wide(name), text::wide(value));
}

}  // namespace orv::environment
