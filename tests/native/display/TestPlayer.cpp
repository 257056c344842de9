/*
 * Builds the player the display tests load their movies into, with its device font and, on
 * request, the script engine. Clock, time zone and random seed are constants, so scripts give the
 * same results on each run.
 */
#include "tests/native/display/TestPlayer.h"

#include <string>
#include <vector>

#include "player/display/scripting/Avm1Engine.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::display::test {

std::unique_ptr<Player> makePlayer(bool withScripts) {
  auto player = std::make_unique<Player>();
  player->setDiagnosticsHandler([](std::string_view) {});
  std::vector<uint8_t> font;
  std::string path = ORV_DEVICE_FONT_FILE;
  if (!file::readWholeFile(text::utf8ToUtf16(path), font))
    file::readWholeFile(text::utf8ToUtf16("Z:" + path), font);  // the build machine under Wine
  player->setDeviceFont(std::move(font));
  if (withScripts) {
    Avm1Options options;
    options.startUtcMs = 981152406000.0;  // 2001-02-03 04:05:06 at UTC+05:45
    // Minutes ahead of UTC: 5 × 60 + 45 = 345.
    options.timezoneOffsetMinutes = 345;
    options.randomSeed = 1;
    attachAvm1(*player, options);
  }
  return player;
}

}  // namespace orv::display::test
