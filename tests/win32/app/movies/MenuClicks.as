// Builds a main menu through the UI library, then waits for one click on
// "&Open File..." in each event mode and traces what the click brought. The
// test chooses the item after each "ready" line; after the last mode the movie
// ends the run. Frame 2 (MenuClicksFrame.as) carries the label that the mode
// "frame" sends the timeline to.
stop();
var modes = ["normal", "function", "variable", "frame"];
var step = -1;
var gotEvent = false;
var framesSinceEvent = 0;

orv.Menu.Main.addEventListener("MenuClick_Open_File___", function(event) {
  var from = event.target == orv.Menu.Main ? "Menu.Main" : "elsewhere";
  trace("event " + event.type + " from " + from + " status " + event.status);
  gotEvent = true;
});

// Called by the host by name in the mode "function".
function onMenuClick_Open_File___(argument) {
  trace("handler onMenuClick_Open_File___ " + argument);
}

function nextMode() {
  step++;
  gotEvent = false;
  framesSinceEvent = 0;
  orv.Menu.Main.menuType = modes[step];
  trace("ready " + modes[step]);
}

this.onEnterFrame = function() {
  if (step == -1) {
    orv.Menu.Main.addMenu("File");
    orv.Menu.Main.addItem("File", "New");
    orv.Menu.Main.addItem("File", "&Open File...");
    nextMode();
    return;
  }
  // Set by the host in the mode "variable".
  if (_root.menu_Open_File___ != undefined) {
    trace("variable menu_Open_File___ " + _root.menu_Open_File___);
    delete _root.menu_Open_File___;
  }
  if (!gotEvent) return;
  // A few frames for whatever the mode does after the event.
  framesSinceEvent++;
  if (framesSinceEvent < 5) return;
  if (step < modes.length - 1) {
    nextMode();
  } else {
    trace("done");
    orv.Application.exit();
  }
};
