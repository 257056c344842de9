/*
 * Drives the menu and form modules from ui::makeUiModules against a RecordingFormBase and checks
 * two things per call: the text answered and the form operations made on the way. A class name
 * selects a module, a method name selects its method, and invoke receives the form with the
 * argument list. The table loops use the helpers call and then calls, in that order, since the
 * second empties the log. Other cases cover missing arguments, a null form and the list of
 * classes.
 */
#include <gtest/gtest.h>

#include <map>

#include "RecordingFormBase.h"
#include "UiModules.h"

namespace orv::test {
namespace {

// Exact for ASCII, which is what the names, arguments and answers here consist of; a unit beyond
// the char range would lose bits.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// googletest builds a new fixture for each test, so the modules and the log start afresh, while
// rows inside one test share both.
class UiLibrary : public ::testing::Test {
 protected:
  // The map holds plain pointers to objects owned by modules_, which stays unchanged for the
  // fixture's life. Two modules of equal name would leave just the later one reachable.
  void SetUp() override {
    for (auto& module : modules_) byName_[narrow(module->name())] = module.get();
  }
  // Runs class.method(arguments) on the recording form; returns the answer.
  std::string call(const std::string& className, const std::string& method,
                   std::vector<std::u16string> arguments) {
    // at throws for an unknown class name, so a typing error fails the test instead of inserting a
    // null module as operator[] would.
    RuntimeModule* module = byName_.at(className);
    ModuleMethod* found = module->findMethod(std::u16string(method.begin(), method.end()));
    if (!found) throw std::runtime_error("no method " + className + "." + method);
    // arguments is this function's own copy, so a method that alters the list cannot disturb the
    // table row it came from.
    return narrow(found->invoke(&form, &arguments));
  }
  // Empties the log after reading, so each use sees the operations since the last one; a second
  // use straight away gives an empty list.
  std::vector<std::string> calls() {
    std::vector<std::string> made;
    for (const auto& line : form.calls) made.push_back(narrow(line));
    form.calls.clear();
    return made;
  }

  RecordingFormBase form;

 private:
  std::vector<std::unique_ptr<RuntimeModule>> modules_ = ui::makeUiModules();
  std::map<std::string, RuntimeModule*> byName_;
};

// One row: what to invoke and what must follow. An empty slots list demands that the form is left
// alone, and the default answer is the empty text expected from methods without a result.
struct Case {
  const char* className;
  const char* method;
  std::vector<std::u16string> arguments;
  std::vector<std::string> slots;  // the calls the form must see, in order
  const char* answer = "";
};

// Rows run in order on the same modules and form, and some depend on earlier ones. After setalpha
// with 40, getalpha answers 40 while the form sees just getId, so the value comes from what was
// remembered, not from the form. The base URL and background colour pairs work alike; keep each
// setter above its getter.
TEST_F(UiLibrary, EveryMethodReachesItsSlot) {
  // The rows also fix the argument rules. true and 1 count as set, while false, 0 and no count as
  // unset. The window state is compared with case, so Max reaches nothing. A balloon with three
  // arguments gets a timeout of 10000 and an empty callback. Text answers come back in quotes,
  // numbers and booleans bare.
  const Case cases[] = {
      {"orv.Menu.Main", "addMenu", {u"File"}, {"addMainMenu(File)"}},
      {"orv.Menu.Main", "removeMenu", {u"File"}, {"removeMainMenu(File)"}},
      {"orv.Menu.Main", "addItem", {u"File", u"Open"}, {"addMainMenuItem(File,Open)"}},
      {"orv.Menu.Main", "addSeparator", {u"File"}, {"addMainMenuSeparator(File)"}},
      {"orv.Menu.Main", "removeItem", {u"File", u"Open"}, {"removeMainMenuItem(File,Open)"}},
      {"orv.Menu.Main",
       "setChecked",
       {u"File", u"Open", u"true"},
       {"setMainMenuItemChecked(File,Open,1)"}},
      {"orv.Menu.Main",
       "setEnabled",
       {u"File", u"Open", u"false"},
       {"setMainMenuItemEnabled(File,Open,0)"}},
      {"orv.Menu.Main",
       "setVisible",
       {u"File", u"Open", u"1"},
       {"setMainMenuItemVisible(File,Open,1)"}},
      {"orv.Menu.Main", "setmenuType", {u"function"}, {"setMainMenuMode(function)"}},
      {"orv.Menu.Context", "addItem", {u"Zoom"}, {"addContextMenuItem(Zoom)"}},
      {"orv.Menu.Context", "addSeparator", {}, {"addContextMenuSeparator()"}},
      {"orv.Menu.Context", "removeItem", {u"Zoom"}, {"removeContextMenuItem(Zoom)"}},
      {"orv.Menu.Context", "setChecked", {u"Zoom", u"true"}, {"setContextMenuItemChecked(Zoom,1)"}},
      {"orv.Menu.Context", "setEnabled", {u"Zoom", u"0"}, {"setContextMenuItemEnabled(Zoom,0)"}},
      {"orv.Menu.Context", "setVisible", {u"Zoom", u"no"}, {"setContextMenuItemVisible(Zoom,0)"}},
      {"orv.Menu.Context", "enable", {}, {"enableContextMenu()"}},
      {"orv.Menu.Context", "disable", {}, {"disableContextMenu()"}},
      {"orv.Menu.Context", "setmenuType", {u"frame"}, {"setContextMenuMode(frame)"}},
      {"orv.Menu.Tray", "addItem", {u"Quit"}, {"addTrayMenuItem(Quit)"}},
      {"orv.Menu.Tray", "addSeparator", {}, {"addTrayMenuSeparator()"}},
      {"orv.Menu.Tray", "removeItem", {u"Quit"}, {"removeTrayMenuItem(Quit)"}},
      {"orv.Menu.Tray", "setChecked", {u"Quit", u"true"}, {"setTrayMenuItemChecked(Quit,1)"}},
      {"orv.Menu.Tray", "setEnabled", {u"Quit", u"true"}, {"setTrayMenuItemEnabled(Quit,1)"}},
      {"orv.Menu.Tray", "setVisible", {u"Quit", u"false"}, {"setTrayMenuItemVisible(Quit,0)"}},
      {"orv.Menu.Tray", "setmenuType", {u"variable"}, {"setTrayMenuMode(variable)"}},
      {"orv.Menu.Tray", "seticonHint", {u"My app"}, {"setTrayTooltip(My app)"}},
      {"orv.Menu.Tray", "showIcon", {}, {"showTrayIcon()"}},
      {"orv.Menu.Tray", "hideIcon", {}, {"removeTrayIcon()"}},
      {"orv.Menu.Tray", "setIcon", {u"c:\\a.ico"}, {"setTrayIcon(c:\\a.ico)"}},
      {"orv.Menu.Tray",
       "showBalloon",
       {u"T", u"Body", u"info", u"3000", u"onClick"},
       {"showBalloon(T,Body,info,3000,onClick)"}},
      {"orv.Menu.Tray",
       "showBalloon",
       {u"T", u"Body", u"warning"},
       {"showBalloon(T,Body,warning,10000,)"}},
      {"orv.Forms", "gettitle", {}, {"getTitle()"}, "\"text\""},
      {"orv.Forms", "settitle", {u"Notes"}, {"setTitle(Notes)"}},
      {"orv.Forms", "settitleUnicode", {u"Notes"}, {"setTitleUnicode(Notes)"}},
      {"orv.Forms", "setalpha", {u"40"}, {"getId()", "setAlpha(40)"}},
      {"orv.Forms", "getalpha", {}, {"getId()"}, "40"},
      {"orv.Forms", "setbaseURL", {u"http://x/"}, {"getId()", "setBase(http://x/)"}},
      {"orv.Forms", "getbaseURL", {}, {"getId()"}, "\"http://x/\""},
      {"orv.Forms", "setbgColor", {u"#FF0000"}, {"getId()", "setBgColor(#FF0000)"}},
      {"orv.Forms", "getbgColor", {}, {"getId()"}, "\"#FF0000\""},
      {"orv.Forms", "getisCreated", {}, {"getWindow()"}, "true"},
      {"orv.Forms", "getwindowState", {}, {"getWindowState()"}, "\"text\""},
      {"orv.Forms", "setwindowState", {u"max"}, {"maximize()"}},
      {"orv.Forms", "setwindowState", {u"min"}, {"minimize()"}},
      {"orv.Forms", "setwindowState", {u"nor"}, {"restore()"}},
      {"orv.Forms", "setwindowState", {u"Max"}, {}},
      {"orv.Forms", "getx", {}, {"getX()"}, "0"},
      {"orv.Forms", "setx", {u"12"}, {"setX(12)"}},
      {"orv.Forms", "gety", {}, {"getY()"}, "0"},
      {"orv.Forms", "sety", {u"14"}, {"setY(14)"}},
      {"orv.Forms", "getwidth", {}, {"getWidth()"}, "0"},
      {"orv.Forms", "setwidth", {u"300"}, {"setWidth(300)"}},
      {"orv.Forms", "getheight", {}, {"getHeight()"}, "0"},
      {"orv.Forms", "setheight", {u"200"}, {"setHeight(200)"}},
      {"orv.Forms", "getvisible", {}, {"isVisible()"}, "false"},
      {"orv.Forms", "setvisible", {u"false"}, {"setVisible(false)"}},
      {"orv.Forms", "setstyle", {u"tool"}, {"setStyle(tool)"}},
      {"orv.Forms", "setshowMaxBtn", {u"false"}, {"setMaximizeBox(0)"}},
      {"orv.Forms", "setshowMinBtn", {u"true"}, {"setMinimizeBox(1)"}},
      {"orv.Forms", "setshowSysBtn", {u"true"}, {"setSystemMenu(1)"}},
      {"orv.Forms", "setleftMouseBtn", {u"false"}, {"disableDrag()"}},
      {"orv.Forms", "setleftMouseBtn", {u"true"}, {"enableDrag()"}},
      {"orv.Forms", "show", {}, {"show()"}},
      {"orv.Forms", "hide", {}, {"hide()"}},
      {"orv.Forms", "close", {}, {"close()"}},
      {"orv.Forms", "maximize", {}, {"maximize()"}},
      {"orv.Forms", "minimize", {}, {"minimize()"}},
      {"orv.Forms", "restore", {}, {"restore()"}},
      {"orv.Forms", "focus", {}, {"setFocus()"}},
      {"orv.Forms", "shake", {u"3"}, {"shake(3)"}},
      {"orv.Forms", "showModal", {}, {"showModal()"}, "\"text\""},
      {"orv.Forms", "enableFileDrop", {}, {"enableFileDrop()"}},
      {"orv.Forms", "disableFileDrop", {}, {"disableFileDrop()"}},
      {"orv.Forms",
       "setSizeLimits",
       {u"800", u"600", u"200", u"100"},
       {"setSizeLimits(800,600,200,100)"}},
      {"orv.Forms", "showStatusBar", {}, {"showStatusBar()"}},
      {"orv.Forms", "setStatusText", {u"Ready"}, {"setStatusText(Ready)"}},
      {"orv.Forms", "hideCaption", {}, {"setCaptionHidden(true)"}},
      {"orv.Forms", "showCaption", {}, {"setCaptionHidden(false)"}},
      {"orv.Forms", "enableDrag", {}, {"enableDrag()"}},
      {"orv.Forms", "disableDrag", {}, {"disableDrag()"}},
      {"orv.Forms", "setDragMode", {u"drag"}, {"setDragMode(drag)"}},
      {"orv.Forms", "setShape", {u"s.bmp"}, {"setShape(s.bmp)"}},
      {"orv.Forms", "setShapeAt", {u"1", u"2", u"s.bmp"}, {"setShapeAt(1,2,s.bmp)"}},
      {"orv.Forms", "removeShape", {}, {"removeShape()"}},
      {"orv.Forms", "enableExitHandler", {}, {"enableExitHandler()"}},
      {"orv.Forms", "gotoFrame", {u"5"}, {"gotoFrame(5)"}},
      {"orv.Forms", "gotoLabel", {u"intro"}, {"gotoLabel(intro)"}},
      {"orv.Forms", "setScaleMode", {u"2"}, {"setScaleMode(2)"}, "false"},
      {"orv.Forms", "setAlignMode", {u"3"}, {"setAlignMode(3)"}, "false"},
      {"orv.Forms", "loadMovie", {u"1", u"b.swf"}, {"loadMovie(1,b.swf)"}, "false"},
      {"orv.Forms", "setVariable", {u"a", u"b"}, {"setVariableChecked(a,b)"}, "false"},
      {"orv.Forms", "getVariable", {u"a"}, {"getVariable(a)"}, "\"text\""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.className) + "." + test.method);
    // Must precede the check of calls, which reads and clears what this invocation logged. Both
    // are expectations, so a failing row still clears the log and doesn't spoil the next.
    EXPECT_EQ(call(test.className, test.method, test.arguments), test.answer);
    EXPECT_EQ(calls(), test.slots);
  }
}

// addItem needs two arguments and setSizeLimits four; with one fewer they answer empty text and
// leave the form alone.
TEST_F(UiLibrary, TooFewArgumentsOrNoFormDoNothing) {
  EXPECT_EQ(call("orv.Menu.Main", "addItem", {u"File"}), "");
  EXPECT_EQ(call("orv.Forms", "setSizeLimits", {u"1", u"2", u"3"}), "");
  EXPECT_TRUE(calls().empty());
  ArgList none;
  auto modules = ui::makeUiModules();
  // Position 0 is orv.Menu.Main, as the class list test confirms. The call has neither a form nor
  // arguments, and must still return empty text.
  EXPECT_EQ(std::u16string(modules[0]->findMethod(u"addMenu")->invoke(nullptr, &none)), u"");
}

// orv.Forms.thisForm.title = "Notes" arrives with the form's name first.
TEST_F(UiLibrary, CallsOnAFormObjectReadTheArgumentsAfterItsName) {
  // settitle needs one value: with main and Notes it skips main and uses Notes, whereas the
  // earlier table passes Notes alone and gets the same operation. In these rows one argument more
  // than needed marks a leading form name for orv.Forms. The menu method reads from the front
  // instead, so File is used and extra is ignored.
  const Case cases[] = {
      {"orv.Forms", "settitle", {u"main", u"Notes"}, {"setTitle(Notes)"}},
      {"orv.Forms", "setx", {u"main", u"12"}, {"setX(12)"}},
      {"orv.Forms", "getwidth", {u"main"}, {"getWidth()"}, "0"},
      {"orv.Forms", "show", {u"tools"}, {"show()"}},
      {"orv.Forms", "setShapeAt", {u"main", u"1", u"2", u"s.bmp"}, {"setShapeAt(1,2,s.bmp)"}},
      // The menu classes have no objects: extra arguments stay unread.
      {"orv.Menu.Main", "addMenu", {u"File", u"extra"}, {"addMainMenu(File)"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.className) + "." + test.method);
    EXPECT_EQ(call(test.className, test.method, test.arguments), test.answer);
    EXPECT_EQ(calls(), test.slots);
  }
}

TEST_F(UiLibrary, ServesTheFourClasses) {
  const auto modules = ui::makeUiModules();
  std::vector<std::string> names;
  for (const auto& module : modules) names.push_back(narrow(module->name()));
  // The order counts too, because comparing vectors is positional and another test takes the main
  // menu module by index 0.
  EXPECT_EQ(names, (std::vector<std::string>{"orv.Menu.Main", "orv.Menu.Context", "orv.Menu.Tray",
                                             "orv.Forms"}));
}

}  // namespace
}  // namespace orv::test
