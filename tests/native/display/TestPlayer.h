#pragma once

#include <memory>

#include "player/display/Player.h"

namespace orv::display::test {

// A player as the tests use it: the device font loaded, diagnostics kept
// quiet, and with scripts the ActionScript engine on the conformance
// suite's fixed clock.
std::unique_ptr<Player> makePlayer(bool withScripts = true);

}  // namespace orv::display::test
