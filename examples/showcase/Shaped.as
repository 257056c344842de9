// The showcase's shaped form: the window is cut to the white parts of its
// shape bitmap, a disc with a square tab. Drag it with the left button.

#include "../common/Ui.as"

var disc = this.createEmptyMovieClip("disc", 1);
disc.beginFill(0xF57C00, 100);
disc.moveTo(0, 0);
disc.lineTo(200, 0);
disc.lineTo(200, 200);
disc.lineTo(0, 200);
disc.lineTo(0, 0);
disc.endFill();
addLabel(this, "title", 10, 40, 70, 140, 22, "A shaped form", 0xFFFFFF);
addLabel(this, "line", 11, 40, 94, 140, 22, "Drag me", 0xFFF3E0);
trace("showcase shaped: ready");
