// The showcase's main form: a transparent form (only what the movie draws
// shows; the rest of the window lets the desktop through), opened behind a
// splash picture. It puts the tray icon up with a balloon and a menu, and
// extracts the project's embedded files with the Library. Every step traces a
// line starting with "showcase:".

#include "../common/Ui.as"

// A panel in the middle of the stage; around it nothing is drawn, so those
// pixels stay transparent.
var panel = this.createEmptyMovieClip("panel", 1);
panel._x = 30;
panel._y = 30;
drawBox(panel, 300, 180, 0x203A70, 0x6A90E0);
addLabel(this, "title", 10, 50, 44, 260, 22, "orv showcase", 0xFFFFFF);
var status = addLabel(this, "status", 11, 50, 72, 260, 20, "", 0xDDE6FF);
var notes = addLabel(this, "notes", 12, 50, 96, 260, 20, "", 0xDDE6FF);

// The embedded files, written into the folder the program runs in.
orv.Application.Library.extractAllToExecPath();
notes.text = orv.Application.Library.extractToVar("showcase-notes.txt");
trace("showcase: extracted the embedded files");

// The tray icon, its tooltip, its menu and a balloon.
orv.Menu.Tray.showIcon();
orv.Menu.Tray.iconHint = "orv showcase";
orv.Menu.Tray.addItem("Say hello");
orv.Menu.Tray.addSeparator();
orv.Menu.Tray.addItem("Exit");
orv.Menu.Tray.menuType = "function";
function onTrayMenuClick_Say_hello() {
  orv.Menu.Tray.showBalloon("orv showcase", "Hello from the tray menu.", "info", 4000);
  trace("showcase: tray says hello");
}
function onTrayMenuClick_Exit() {
  trace("showcase: exit from the tray");
  orv.Application.exit();
}
function onBalloonClick() {
  trace("showcase: balloon clicked");
}
orv.Menu.Tray.showBalloon("orv showcase", "Four kinds of forms are open.", "info", 8000,
                          "onBalloonClick");
status.text = "Tray icon up; right-click it for its menu";
trace("showcase: tray icon up");

// The splash has gone by the time the movie runs; the event follows as soon
// as the movie can take it, first to the handler, then to the listeners.
function onSplashClosed() {
  trace("showcase: splash closed");
}
orv.Application.addEventListener("SplashClosed", function(event) {
  trace("showcase: SplashClosed event, status " + event.status);
});

addButton(this, "exitButton", 20, 50, 160, "Exit", function() {
  trace("showcase: exit");
  orv.Application.exit();
});

trace("showcase: ready");
