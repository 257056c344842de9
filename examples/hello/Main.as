// The hello example's main form: text and buttons, the program's folder, a
// second form opened at run time, a timer, the form's size as it changes, a
// menu bar from the UI library and an exit with a code of the author's choice.
// Every step traces a line starting with "hello:", so a trace file
// (ORV_TRACE_FILE) shows what happened.

#include "../common/Ui.as"

var background = this.createEmptyMovieClip("background", 1);
var title = addLabel(this, "title", 10, 20, 16, 360, 24, "Hello from orv!", 0x1A1A1A);
var folder = addLabel(this, "folder", 11, 20, 44, 360, 20, "", 0x444444);
var ticks = addLabel(this, "ticks", 12, 20, 68, 360, 20, "", 0x444444);
var size = addLabel(this, "size", 13, 20, 92, 360, 20, "", 0x444444);
var news = addLabel(this, "news", 14, 20, 116, 360, 20, "", 0x2D6CDF);

function paintBackground(width, height) {
  drawBox(background, width - 1, height - 1, 0xF4F6FB, 0xC8D0E0);
}
paintBackground(400, 300);

// The folder of the running program, as the host declares it.
folder.text = "Running from " + orv.Application.path;
trace("hello: path " + orv.Application.path);

// A timer of id 1 that fires twice a second.
var tickCount = 0;
function onAppTimer1(count) {
  tickCount++;
  ticks.text = "Timer ticks: " + tickCount;
  trace("hello: timer " + tickCount);
}
orv.Application.Timer.start(1, 500, true);

// The form reports its new size whenever the user (or a program) resizes it.
function onFormResize(formName, clientWidth, clientHeight, width, height) {
  size.text = "Form " + formName + ": " + clientWidth + " x " + clientHeight;
  trace("hello: resized " + formName + " " + clientWidth + "x" + clientHeight);
}

// Files dropped onto the form.
function onDragDrop(files) {
  news.text = "Dropped: " + files;
  trace("hello: dropped " + files);
}

// The second form plays a movie packed as an embedded file: extracted to the
// temporary folder, then opened by path. Each one gets a name of its own;
// each closes itself with its own button, through orv.Forms.thisForm, the
// form whose movie calls (a form object of orv.Forms acts on the form it
// names, whichever movie uses it).
var secondMovie = orv.System.Paths.temp + "orv-hello-second.swf";
var secondForms = 0;
function openSecondForm() {
  orv.Application.Library.extractToFile("second.swf", secondMovie);
  secondForms++;
  var name = "second" + secondForms;
  var opened = orv.Application.createForm(name, "tool", secondMovie, 60, 60, 240, 160);
  news.text = opened ? "The form " + name + " is open" : "The second form did not open";
  trace("hello: opened " + name + " " + opened);
}

// Ends the program with exit code 3.
function exitWithThree() {
  trace("hello: exit 3");
  orv.Application.exitWithCode(3);
}

addButton(this, "openButton", 20, 20, 160, "Open a form", openSecondForm);
addButton(this, "exitButton", 22, 145, 160, "Exit with 3", exitWithThree);

// The menu bar, served by the standard UI library (orv-ui.ovd).
orv.Menu.Main.addMenu("File");
orv.Menu.Main.addItem("File", "Open a form");
orv.Menu.Main.addSeparator("File");
orv.Menu.Main.addItem("File", "Exit");
orv.Menu.Main.menuType = "function";
function onMenuClick_Open_a_form() { openSecondForm(); }
function onMenuClick_Exit() {
  trace("hello: exit from the menu");
  orv.Application.exit();
}

trace("hello: ready");
