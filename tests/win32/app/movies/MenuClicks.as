// Builds a main menu through the UI library, then waits for one click on
// "&Open File..." in each event mode and traces what the click brought; then
// one click on an item of the context menu and one of the tray menu. The
// test chooses the item after each "ready" line; after the last step the
// movie ends the run. Frame 2 (MenuClicksFrame.as) carries the label that
// the mode "frame" sends the timeline to.
stop();
var steps = ["normal", "function", "variable", "frame", "context", "tray"];
var step = -1;
var gotEvent = false;
var framesSinceEvent = 0;

function listen(menu, type, className) {
  menu.addEventListener(type, function(event) {
    var from = event.target == menu ? className : "elsewhere";
    trace("event " + event.type + " from " + from + " status " + event.status);
    gotEvent = true;
  });
}
listen(orv.Menu.Main, "MenuClick_Open_File___", "Menu.Main");
listen(orv.Menu.Context, "ContextMenuClick_Zoom_In", "Menu.Context");
listen(orv.Menu.Tray, "TrayMenuClick_Quit", "Menu.Tray");

// Called by the host by name in the mode "function".
function onMenuClick_Open_File___(argument) {
  trace("handler onMenuClick_Open_File___ " + argument);
}
function onTrayMenuClick_Quit(argument) {
  trace("handler onTrayMenuClick_Quit " + argument);
}

function nextStep() {
  step++;
  gotEvent = false;
  framesSinceEvent = 0;
  var name = steps[step];
  if (name == "context") {
    orv.Menu.Context.addItem("Zoom &In");
    orv.Menu.Context.menuType = "variable";
  } else if (name == "tray") {
    orv.Menu.Tray.addItem("Quit");
    orv.Menu.Tray.menuType = "function";
  } else {
    orv.Menu.Main.menuType = name;
  }
  trace("ready " + name);
}

// Variables that the host sets in the mode "variable".
function traceVariable(name) {
  if (_root[name] != undefined) {
    trace("variable " + name + " " + _root[name]);
    delete _root[name];
  }
}

this.onEnterFrame = function() {
  if (step == -1) {
    // The form object of this movie's own form, through the library.
    orv.Forms.thisForm.title = "Menu test";
    orv.Forms.thisForm.width = 321;
    trace("form width " + orv.Forms.thisForm.width);
    orv.Menu.Main.addMenu("File");
    orv.Menu.Main.addItem("File", "New");
    orv.Menu.Main.addItem("File", "&Open File...");
    nextStep();
    return;
  }
  traceVariable("menu_Open_File___");
  traceVariable("menu_Zoom_In");
  if (!gotEvent) return;
  // A few frames for whatever the mode does after the event.
  framesSinceEvent++;
  if (framesSinceEvent < 5) return;
  if (step < steps.length - 1) {
    nextStep();
  } else {
    trace("done");
    orv.Application.exit();
  }
};
