// A movie of any bytes, played: loaded, run for a few frames, drawn and
// poked with the mouse and keyboard. Nothing may crash, hang or allocate
// more than the movie can justify.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/display/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::display::Player player;
  player.setDiagnosticsHandler([](std::string_view) {});
  std::string error;
  if (!player.loadFromMemory(std::vector<uint8_t>(data, data + size), u"file:///fuzz.swf", error))
    return 0;
  orv::render::Surface surface(64, 48);
  for (int frame = 0; frame < 4; ++frame) {
    player.runFrame();
    player.render(surface);
    player.mouseMove(10 + frame * 10, 10 + frame * 8);
    if (frame == 1) player.mouseDown();
    if (frame == 2) player.mouseUp();
  }
  player.keyDown(65, 'a');
  player.keyUp(65, 'a');
  player.gotoFrame(0);
  player.render(surface);
  return 0;
}
