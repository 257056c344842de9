// URLs a movie may build, and rule files a user may write: any text is taken
// apart without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/display/FileUrl.h"
#include "tools/orvplay/ExternalRules.h"
#include "util/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = orv::text::utf8ToUtf16(bytes);
  using orv::display::PathStyle;
  for (PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
    if (auto path = orv::display::fileUrlToPath(text, style)) orv::display::pathToFileUrl(*path, style);
    orv::display::pathToFileUrl(text, style);
    const size_t half = text.size() / 2;
    orv::display::resolveUrl(text.substr(0, half), text.substr(half), style);
  }
  orv::orvplay::ExternalRules rules;
  std::string error;
  if (rules.parse(bytes, error)) rules.answer(text);
  orv::orvplay::invokedName(text);
  return 0;
}
