// The showcase's plain form: an ordinary window.

#include "../common/Ui.as"

var background = this.createEmptyMovieClip("background", 1);
drawBox(background, 239, 139, 0xFFFFFF, 0xB0B0B0);
addLabel(this, "title", 10, 16, 16, 210, 22, "A plain form", 0x202020);
addLabel(this, "line", 11, 16, 44, 210, 40, "An ordinary window with a frame.", 0x505050);
trace("showcase plain: ready");
