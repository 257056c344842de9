#pragma once

#include <windows.h>

#include "platform/PlayerHost.h"
#include "project/Bytes.h"

namespace orv {

// Plays the movie in a player window filling the given window (the little
// preview box of the screensaver settings) until that window goes away.
// Returns at once when the player window cannot be made.
void runScreensaverPreview(PlayerHost& player, PlayerHost::Context* context, HWND previewWindow,
                           const Bytes& movie);

}  // namespace orv
