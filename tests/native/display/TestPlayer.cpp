#include "tests/native/display/TestPlayer.h"

#include <string>
#include <vector>

#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::display::test {

std::unique_ptr<Player> makePlayer() {
  auto player = std::make_unique<Player>();
  player->setDiagnosticsHandler([](std::string_view) {});
  std::vector<uint8_t> font;
  std::string path = ORV_DEVICE_FONT_FILE;
  if (!file::readWholeFile(text::utf8ToUtf16(path), font))
    file::readWholeFile(text::utf8ToUtf16("Z:" + path), font);  // the build machine under Wine
  player->setDeviceFont(std::move(font));
  return player;
}

}  // namespace orv::display::test
