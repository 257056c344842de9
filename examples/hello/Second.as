// The second form of the hello example, opened at run time by the main form.

#include "../common/Ui.as"

var background = this.createEmptyMovieClip("background", 1);
drawBox(background, 239, 159, 0xFFF6E0, 0xE0C080);
addLabel(this, "title", 10, 16, 16, 200, 24, "A second form", 0x6A4A00);
addButton(this, "closeButton", 20, 16, 110, "Close", function() {
  trace("second: closing");
  orv.Forms.thisForm.close();
});
trace("second: ready");
