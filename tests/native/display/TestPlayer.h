#pragma once

#include <memory>

#include "player/display/Player.h"

namespace orv::display::test {

// A player as the tests use it: the device font loaded, diagnostics kept
// quiet unless a test asks for them.
std::unique_ptr<Player> makePlayer();

}  // namespace orv::display::test
