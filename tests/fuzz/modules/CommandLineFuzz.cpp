// The texts that reach the modules from outside the movie: the command line a
// screensaver is started with, and the embedded names written below a folder.
// Neither may crash, and the decisions must hold what they promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "modules/library/EmbeddedFileWriter.h"
#include "modules/screensaver/ScreensaverStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Pairs of bytes are UTF-16 units; a zero unit ends an argument.
  std::vector<std::u16string> arguments{u"saver.scr"};
  std::u16string current;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += unit;
    }
  }
  arguments.push_back(current);

  const orv::ScreensaverStart start = orv::decideScreensaverStart(arguments);
  if (start.action == orv::ScreensaverStart::Action::Preview && start.previewWindow == 0) {
    std::abort();
  }
  if (start.action != orv::ScreensaverStart::Action::Preview && start.previewWindow != 0) {
    std::abort();
  }

  for (const std::u16string& name : arguments) {
    if (orv::library::leavesFolder(name)) continue;
    // A name that stays inside never holds a ".." element.
    for (std::size_t at = name.find(u".."); at != std::u16string::npos;
         at = name.find(u"..", at + 1)) {
      const bool startsElement = at == 0 || name[at - 1] == u'/' || name[at - 1] == u'\\';
      const std::size_t after = at + 2;
      const bool endsElement =
          after == name.size() || name[after] == u'/' || name[after] == u'\\';
      if (startsElement && endsElement) std::abort();
    }
  }
  return 0;
}
