// The screensaver's preview, played in the small window of the system's
// screensaver settings.

#include "../common/Ui.as"

var background = this.createEmptyMovieClip("background", 1);
drawBox(background, 152, 112, 0x0B1020, 0x0B1020);
addLabel(this, "name", 2, 10, 44, 140, 20, "orv screensaver", 0xFDD835);
trace("screensaver preview: running");
