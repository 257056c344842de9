// The showcase's alpha form: one opacity for the whole window, faded in when
// it opens and out when it closes.

#include "../common/Ui.as"

var background = this.createEmptyMovieClip("background", 1);
drawBox(background, 239, 139, 0x2E7D32, 0x1B5E20);
addLabel(this, "title", 10, 16, 16, 210, 22, "An alpha form", 0xFFFFFF);
addLabel(this, "line", 11, 16, 44, 210, 40, "Partly see-through, faded in.", 0xE8F5E9);
trace("showcase alpha: ready");
