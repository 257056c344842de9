// Every operation of the form interface, in slot order, driven through the
// standard UI library where one of its methods reaches the operation and
// directly otherwise, each followed by what it did to the real window (or to
// the player requests, the menus and the tray behind it). Operations that
// have their own tests elsewhere are checked briefly here. The three named
// no-ops are left out; the walk checks that it names every other slot of
// FormBase.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "../forms/BitmapFiles.h"
#include "MainFormTest.h"
#include "tests/win32/support/DeclaredFormOperations.h"
#include "TrayFixtures.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"
#include "util/text/WideCast.h"

namespace orv::test {
namespace {

constexpr UINT kStatusBarGetText = WM_USER + 13;  // SB_GETTEXTW

// The name must equal the operation's name in the header, because the walk compares the two lists
// at its end. The call text is used just for the failure trace.
struct Slot {
  const char* name;
  const char* call;  // how the walk reaches it
  std::function<void()> callAndCheck;
};

// Keeps one form, one tray icon and one set of menus for the whole walk, so state carries over
// from step to step. Calls go through the loaded plug-in library's modules and end in a real
// window, while player requests and tray messages are recorded for the checks.
class SlotWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asserted because call() looks up its modules in the registry that this library fills.
    ASSERT_TRUE(app.registryOfForms.loadPluginLibrary(
        text::fromWide(std::wstring(UI_LIBRARY_PATH).c_str())));
    definition_ = plainDefinition();
    definition_.windowStyle = 5;  // sizeable, so that size limits show
    form_ = app.open(definition_);
    ASSERT_NE(form_, nullptr);
    app.trayIcon = &tray;
    // Supplies a small icon as the project's picture, so the tray has one before any step sets its
    // own.
    tray.setProjectPicture([] { return std::optional<Bytes>(oneByOneIcon()); });
    // Drops the requests made while the form opened, so the first step starts from an empty
    // record.
    app.host.requests.clear();
  }

  Form& form() { return *form_; }
  HWND window() { return windowOf(*form_); }
  DWORD style() { return static_cast<DWORD>(GetWindowLongW(window(), GWL_STYLE)); }
  DWORD exStyle() { return static_cast<DWORD>(GetWindowLongW(window(), GWL_EXSTYLE)); }

  // Properties are reached as methods with a "get" or "set" prefix, such as getheight and
  // setalpha. Text answers come back in quotation marks, numbers and booleans without. An unknown
  // module or method gives a note such as "(no method)" instead of failing here, so a step that
  // ignores the answer notices it only by the missing effect.
  std::u16string call(const std::u16string& module, const std::u16string& method,
                      ArgList arguments = {}) {
    return callModule(app.registryOfForms, *form_, module, method, std::move(arguments));
  }
  std::u16string forms(const std::u16string& method, ArgList arguments = {}) {
    return call(u"orv.Forms", method, std::move(arguments));
  }
  std::u16string mainMenu(const std::u16string& method, ArgList arguments = {}) {
    return call(u"orv.Menu.Main", method, std::move(arguments));
  }
  std::u16string trayMenu(const std::u16string& method, ArgList arguments = {}) {
    return call(u"orv.Menu.Tray", method, std::move(arguments));
  }
  std::u16string contextMenu(const std::u16string& method, ArgList arguments = {}) {
    return call(u"orv.Menu.Context", method, std::move(arguments));
  }

  // The single player request made by `action`.
  std::string onlyRequest(const std::function<void()>& action) {
    // Cleared first, so that the count covers this action alone. The count check does not stop the
    // test, hence the guard against reading the last element of an empty list.
    app.host.requests.clear();
    action();
    EXPECT_EQ(app.host.requests.size(), 1u);
    return app.host.requests.empty() ? std::string() : app.host.requests.back();
  }

  // Returns the bounding box of the window's region, or a box with -1 on every side if the window
  // has none. GetWindowRgn copies into a region that the caller creates and must delete.
  RECT shapeBox() {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box = {-1, -1, -1, -1};
    if (GetWindowRgn(window(), region) != ERROR) GetRgnBox(region, &box);
    DeleteObject(region);
    return box;
  }

  std::vector<std::string> barMenu(int position) {
    // Asks the form to bring its popups up to date before they are read, as opening the bar would.
    SendMessageW(window(), WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(window())), 0);
    return popupEntries(GetSubMenu(GetMenu(window()), position));
  }
  // The entries that an application popup shows once opened (and closed by
  // Escape again).
  std::vector<std::string> opened(PopupMenu& menu, bool tray) {
    // Posted before the popup is shown, because the show call runs the menu's own loop and would
    // otherwise wait for a key that nobody presses.
    PostMessageW(window(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (tray) {
      form().showTrayMenu(10, 10);
    } else {
      form().showContextMenu(10, 10);
    }
    pumpFor(20);
    return popupEntries(menu.popup);
  }
  std::vector<std::string> trayEntries() { return opened(app.applicationMenus.tray, true); }
  std::vector<std::string> contextEntries() {
    return opened(app.applicationMenus.context, false);
  }
  // The requests a click on the popup's entry with this caption makes.
  std::vector<std::string> clickRequests(PopupMenu& menu, const std::u16string& caption) {
    // The click is a WM_COMMAND with the item's id, sent to the main window without opening the
    // popup. An unknown caption fails the check and gives an empty list. Otherwise the event comes
    // first in the result, followed by whatever the menu's mode adds.
    const MenuItem* item = menu.table.findByCaption(caption);
    EXPECT_NE(item, nullptr);
    app.host.requests.clear();
    if (item) SendMessageW(window(), WM_COMMAND, static_cast<WPARAM>(item->commandId), 0);
    return app.host.requests;
  }
  std::string statusText() {
    HWND bar = FindWindowExW(window(), nullptr, L"msctls_statusbar32", nullptr);
    wchar_t text[64] = {};
    // The message carries no buffer size, so a status text read here must be shorter than 64
    // characters. Without a status bar the result is empty.
    if (bar) SendMessageW(bar, kStatusBarGetText, 0, reinterpret_cast<LPARAM>(text));
    return narrow(text::fromWide(text));
  }

  // The tray icon is constructed from the application and the shell, so both must be declared
  // before it.
  TestApplication app;
  RecordingShell shell;
  TrayIcon tray{app, shell.function()};

 private:
  FormDefinition definition_;
  Form* form_ = nullptr;
};

// Globals, because a timer procedure gets no pointer of its own. The showModal step sets both
// before it starts the timer.
Form* g_modalForm = nullptr;
std::u16string* g_modalResult = nullptr;

// Runs from the modal form's message loop and plays the user's part: it stores the answer, then
// hides the form, which ends the wait. The timer is stopped first so that it answers only once.
void CALLBACK answerModally(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  *g_modalResult = u"chosen";
  g_modalForm->hide();
}

// The steps run in table order on one form, and many rely on what an earlier step left behind,
// such as menu items, the shown window or the size limits. Moving, adding or removing a step can
// therefore break the ones after it.
TEST_F(SlotWalk, EverySlotActsOnTheRealWindow) {
  const std::u16string shapePath = app.folder + u"\\shape.bmp";
  // A plain white picture of 40 by 30 pixels; the two shape steps look for these measures in the
  // window's region.
  ASSERT_TRUE(file::writeWholeFile(shapePath, bitmapFile(40, 30, [](int, int) { return 0xFFFFFFu; })));
  const std::u16string iconPath = app.folder + u"\\tray.ico";
  ASSERT_TRUE(file::writeWholeFile(iconPath, oneByOneIcon()));

  const std::vector<Slot> slots = {
      {"getId", "direct", [&] { EXPECT_EQ(form().getId(), 0); }},
      {"getWindow", "orv.Forms.isCreated",
       [&] {
         EXPECT_EQ(forms(u"getisCreated"), u"true");
         EXPECT_EQ(form().getWindow(), window());
         EXPECT_TRUE(IsWindow(window()));
       }},
      {"getInstanceHandle", "direct",
       [&] { EXPECT_EQ(form().getInstanceHandle(), GetModuleHandleW(nullptr)); }},
      {"getPlayerWindow", "direct",
       [&] {
         HWND player = static_cast<HWND>(form().getPlayerWindow());
         EXPECT_EQ(player, playerOf(form()));
         EXPECT_TRUE(IsChild(window(), player));
       }},
      {"isTopmost", "direct",
       [&] {
         EXPECT_FALSE(form().isTopmost());
         EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);
       }},
      {"getTitleText", "direct",
       [&] { EXPECT_EQ(std::u16string(form().getTitleText()), u"Test form"); }},
      {"setShapeAt", "orv.Forms.setShapeAt(5, 7, bmp)",
       [&] {
         forms(u"setShapeAt", {u"5", u"7", shapePath});
         const RECT box = shapeBox();
         // The region is the picture moved by the given offset, so its box runs from 5 to 45
         // across and starts 7 down.
         EXPECT_EQ(box.left, 5);
         EXPECT_EQ(box.top, 7);
         EXPECT_EQ(box.right - box.left, 40);
       }},
      {"callMovieFunction", "direct",
       [&] {
         // The third argument is the separator: "a|b" is split at "|" and its parts are joined
         // again with the movie's own separator.
         EXPECT_EQ(onlyRequest([&] { form().callMovieFunction(u"onThing", u"a|b", u"|"); }),
                   "setVariable orv.__callFunction=onThing!}}v{}!a!}}v{}!b");
       }},
      {"invokeMovieFunction", "direct",
       [&] {
         EXPECT_EQ(onlyRequest([&] { form().invokeMovieFunction(u"onOther", u"x", u"|"); }),
                   "setVariable orv.__callFunction=onOther!}}v{}!x");
       }},
      {"setSizeLimits", "orv.Forms.setSizeLimits(400, 400, 200, 150)",
       [&] {
         forms(u"setSizeLimits", {u"400", u"400", u"200", u"150"});
         // The limits are the largest width and height, then the smallest. A request for 600 by
         // 100 therefore ends as 400 by 150: the width is cut to its maximum and the height raised
         // to its minimum.
         MoveWindow(window(), 50, 60, 600, 100, TRUE);
         EXPECT_EQ(form().getWidth(), 400);
         EXPECT_EQ(form().getHeight(), 150);
         // Goes back to a size inside the limits. No later step lifts them, so the height of 220
         // and the width of 333 set further down must lie inside them too.
         MoveWindow(window(), 50, 60, 300, 200, TRUE);
       }},
      {"disableFileDrop", "orv.Forms.disableFileDrop",
       [&] {
         forms(u"disableFileDrop");
         EXPECT_FALSE(exStyle() & WS_EX_ACCEPTFILES);
       }},
      {"enableFileDrop", "orv.Forms.enableFileDrop",
       [&] {
         forms(u"enableFileDrop");
         EXPECT_TRUE(exStyle() & WS_EX_ACCEPTFILES);
       }},
      {"gotoFrame", "orv.Forms.gotoFrame(7)",
       [&] { EXPECT_EQ(onlyRequest([&] { forms(u"gotoFrame", {u"7"}); }), "gotoFrame 7"); }},
      {"gotoLabel", "orv.Forms.gotoLabel(intro)",
       [&] {
         EXPECT_EQ(onlyRequest([&] { forms(u"gotoLabel", {u"intro"}); }), "gotoLabel / intro");
       }},
      {"hide", "orv.Forms.hide",
       [&] {
         // Leaves the window hidden; the shape and caption steps work on it in that state until
         // the maximize step shows it again.
         forms(u"hide");
         EXPECT_FALSE(IsWindowVisible(window()));
       }},
      {"removeShape", "orv.Forms.removeShape",
       [&] {
         forms(u"removeShape");
         // Removes the region that the setShapeAt step put on the window; -1 is what shapeBox
         // returns when there is none.
         EXPECT_EQ(shapeBox().left, -1) << "no region";
       }},
      {"setCaptionHidden", "orv.Forms.hideCaption, showCaption",
       [&] {
         forms(u"hideCaption");
         EXPECT_FALSE(style() & WS_CAPTION);
         forms(u"showCaption");
         // WS_CAPTION is made of two style bits, so the comparison with the whole mask makes sure
         // that both came back.
         EXPECT_EQ(style() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
       }},
      {"maximize", "orv.Forms.maximize",
       [&] {
         forms(u"show");
         forms(u"maximize");
         EXPECT_TRUE(IsZoomed(window()));
         // A window minimised from here would be restored to maximised.
         ShowWindow(window(), SW_RESTORE);
       }},
      {"minimize", "orv.Forms.minimize",
       [&] {
         forms(u"minimize");
         EXPECT_TRUE(IsIconic(window()));
       }},
      {"restore", "orv.Forms.restore",
       [&] {
         // Relies on the step before, which left the window minimised.
         forms(u"restore");
         EXPECT_FALSE(IsIconic(window()));
         EXPECT_FALSE(IsZoomed(window()));
       }},
      {"setFocus", "orv.Forms.focus",
       [&] {
         // Takes the focus away first, so the check cannot pass on focus that the window already
         // had.
         SetFocus(nullptr);
         forms(u"focus");
         EXPECT_EQ(GetFocus(), window());
       }},
      {"setStatusText", "orv.Forms.setStatusText(Ready)",
       [&] {
         // The text is read from the status bar control, so the bar has to exist before the text
         // is set.
         forms(u"showStatusBar");
         forms(u"setStatusText", {u"Ready"});
         EXPECT_EQ(statusText(), "Ready");
       }},
      {"shake", "orv.Forms.shake(3)",
       [&] {
         const RECT start = windowRect(window());
         app.host.requests.clear();
         forms(u"shake", {u"3"});
         const RECT end = windowRect(window());
         EXPECT_EQ(end.left, start.left);
         EXPECT_EQ(end.top, start.top);
         // The window ends where it began, so its position cannot show that it moved; the recorded
         // reposition calls can.
         EXPECT_GE(app.handlerArguments("onFormReposition").size(), 6u) << "it moved to and fro";
       }},
      {"show", "orv.Forms.show",
       [&] {
         forms(u"hide");
         forms(u"show");
         EXPECT_TRUE(IsWindowVisible(window()));
       }},
      {"setShape", "orv.Forms.setShape(bmp)",
       [&] {
         forms(u"setShape", {shapePath});
         // Without an offset the region starts at the window's corner, and its bottom is the
         // picture's height of 30.
         const RECT box = shapeBox();
         EXPECT_EQ(box.left, 0);
         EXPECT_EQ(box.bottom, 30);
         forms(u"removeShape");
       }},
      {"showModal", "orv.Forms.showModal",
       [&] {
         g_modalForm = &form();
         g_modalResult = &app.modal;
         // The timer has to be running before showModal, which returns only when the form is
         // hidden. The modal loop dispatches it after about 50 ms.
         SetTimer(nullptr, 0, 50, answerModally);
         EXPECT_EQ(forms(u"showModal"), u"\"chosen\"");
         EXPECT_FALSE(IsWindowVisible(window()));
         // The modal answer hid the form, so it is shown again for the steps that follow.
         forms(u"show");
       }},
      {"showStatusBar", "orv.Forms.showStatusBar",
       [&] {
         forms(u"showStatusBar");
         HWND bar = FindWindowExW(window(), nullptr, L"msctls_statusbar32", nullptr);
         // An assertion inside a step returns from that step's lambda only; the walk goes on with
         // the next slot.
         ASSERT_NE(bar, nullptr);
         EXPECT_TRUE(IsWindowVisible(bar));
       }},
      {"enableDrag", "orv.Forms.enableDrag",
       [&] {
         forms(u"enableDrag");
         HWND player = playerOf(form());
         const std::int32_t x = form().getX();
         // Pressing at 10 and moving to 30 shifts the form by the difference, 20 pixels to the
         // right.
         SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
         SendMessageW(player, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 10));
         SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
         EXPECT_EQ(form().getX(), x + 20);
       }},
      {"disableDrag", "orv.Forms.disableDrag",
       [&] {
         // The same gesture as in the step before, which left dragging enabled, now has to leave
         // the form in place.
         forms(u"disableDrag");
         HWND player = playerOf(form());
         const std::int32_t x = form().getX();
         SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
         SendMessageW(player, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 10));
         SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
         EXPECT_EQ(form().getX(), x);
       }},
      {"setAlpha", "orv.Forms.alpha = 128",
       [&] {
         forms(u"setalpha", {u"128"});
         BYTE alpha = 0;
         DWORD flags = 0;
         // Asserted first, since a window without the layered style has no alpha value to read.
         ASSERT_TRUE(exStyle() & WS_EX_LAYERED);
         GetLayeredWindowAttributes(window(), nullptr, &alpha, &flags);
         EXPECT_EQ(alpha, 128);
         EXPECT_EQ(forms(u"getalpha"), u"128");
         // Makes the window opaque again for the rest of the walk.
         forms(u"setalpha", {u"255"});
       }},
      {"setBase", "orv.Forms.baseURL = http://example.test/",
       [&] {
         EXPECT_EQ(onlyRequest([&] { forms(u"setbaseURL", {u"http://example.test/"}); }),
                   "putBase http://example.test/");
       }},
      {"setBgColor", "orv.Forms.bgColor = #336699",
       [&] {
         EXPECT_EQ(onlyRequest([&] { forms(u"setbgColor", {u"#336699"}); }),
                   "putBGColor #336699");
       }},
      {"getHeight", "orv.Forms.height",
       [&] {
         const RECT frame = windowRect(window());
         EXPECT_EQ(forms(u"getheight"), text::utf8ToUtf16(std::to_string(frame.bottom - frame.top)));
       }},
      {"setHeight", "orv.Forms.height = 220",
       [&] {
         forms(u"setheight", {u"220"});
         const RECT frame = windowRect(window());
         EXPECT_EQ(frame.bottom - frame.top, 220);
       }},
      {"alwaysFalse", "direct", [&] { EXPECT_FALSE(form().alwaysFalse()); }},
      {"setTitle", "orv.Forms.title = Notes",
       [&] {
         forms(u"settitle", {u"Notes"});
         wchar_t caption[32] = {};
         GetWindowTextW(window(), caption, 32);
         EXPECT_EQ(std::wstring(caption), L"Notes");
       }},
      {"setTitleUnicode", "orv.Forms.titleUnicode = Ω notes",
       [&] {
         forms(u"settitleUnicode", {u"\u03A9 notes"});
         wchar_t caption[32] = {};
         GetWindowTextW(window(), caption, 32);
         EXPECT_EQ(std::wstring(caption), L"\u03A9 notes");
       }},
      {"getTitle", "orv.Forms.title",
       [&] {
         // The caption is changed without the form's knowledge, so the right answer can come only
         // from the window itself and not from a stored title.
         SetWindowTextW(window(), L"Set by the system");
         EXPECT_EQ(forms(u"gettitle"), u"\"Set by the system\"");
       }},
      {"isVisible", "orv.Forms.visible",
       [&] {
         // Visibility is changed directly on the window as well, so the property has to report the
         // window's real state.
         ShowWindow(window(), SW_HIDE);
         EXPECT_EQ(forms(u"getvisible"), u"false");
         ShowWindow(window(), SW_SHOW);
         EXPECT_EQ(forms(u"getvisible"), u"true");
       }},
      {"setVisible", "orv.Forms.visible = false, true",
       [&] {
         forms(u"setvisible", {u"false"});
         EXPECT_FALSE(IsWindowVisible(window()));
         forms(u"setvisible", {u"true"});
         EXPECT_TRUE(IsWindowVisible(window()));
       }},
      {"getWidth", "orv.Forms.width",
       [&] {
         const RECT frame = windowRect(window());
         EXPECT_EQ(forms(u"getwidth"), text::utf8ToUtf16(std::to_string(frame.right - frame.left)));
       }},
      {"setWidth", "orv.Forms.width = 333",
       [&] {
         forms(u"setwidth", {u"333"});
         const RECT frame = windowRect(window());
         EXPECT_EQ(frame.right - frame.left, 333);
       }},
      {"getWindowState", "orv.Forms.windowState",
       [&] {
         ShowWindow(window(), SW_MAXIMIZE);
         EXPECT_EQ(forms(u"getwindowState"), u"\"max\"");
         // Restored not only for the check: the position and style steps that follow expect a
         // window of normal size.
         ShowWindow(window(), SW_RESTORE);
         EXPECT_EQ(forms(u"getwindowState"), u"\"nor\"");
       }},
      {"getX", "orv.Forms.x",
       [&] { EXPECT_EQ(forms(u"getx"), text::utf8ToUtf16(std::to_string(windowRect(window()).left))); }},
      {"setX", "orv.Forms.x = 40",
       [&] {
         forms(u"setx", {u"40"});
         EXPECT_EQ(windowRect(window()).left, 40);
       }},
      {"getY", "orv.Forms.y",
       [&] { EXPECT_EQ(forms(u"gety"), text::utf8ToUtf16(std::to_string(windowRect(window()).top))); }},
      {"setY", "orv.Forms.y = 45",
       [&] {
         forms(u"sety", {u"45"});
         EXPECT_EQ(windowRect(window()).top, 45);
       }},
      {"setMaximizeBox", "orv.Forms.showMaxBtn = false, true",
       [&] {
         forms(u"setshowMaxBtn", {u"false"});
         EXPECT_FALSE(style() & WS_MAXIMIZEBOX);
         // Switched back on, so that the step covers both directions and leaves the window's style
         // as it was.
         forms(u"setshowMaxBtn", {u"true"});
         EXPECT_TRUE(style() & WS_MAXIMIZEBOX);
       }},
      {"setMinimizeBox", "orv.Forms.showMinBtn = false, true",
       [&] {
         forms(u"setshowMinBtn", {u"false"});
         EXPECT_FALSE(style() & WS_MINIMIZEBOX);
         forms(u"setshowMinBtn", {u"true"});
         EXPECT_TRUE(style() & WS_MINIMIZEBOX);
       }},
      {"setSystemMenu", "orv.Forms.showSysBtn = false, true",
       [&] {
         forms(u"setshowSysBtn", {u"false"});
         EXPECT_FALSE(style() & WS_SYSMENU);
         forms(u"setshowSysBtn", {u"true"});
         EXPECT_TRUE(style() & WS_SYSMENU);
       }},
      // close comes last of all, below.
      {"setStyle", "orv.Forms.style = sizeabletool",
       [&] {
         forms(u"setstyle", {u"sizeabletool"});
         EXPECT_TRUE(exStyle() & WS_EX_TOOLWINDOW);
         // The tool style keeps the sizing border and adds the small tool caption; the standard
         // style set next takes only the latter away.
         EXPECT_TRUE(style() & WS_THICKFRAME);
         forms(u"setstyle", {u"sizeablestandard"});
         EXPECT_FALSE(exStyle() & WS_EX_TOOLWINDOW);
       }},
      {"setDragMode", "orv.Forms.setDragMode(ignore, drag, send)",
       [&] {
         // The word is the left button's mode from then on.
         HWND player = playerOf(form());
         // Clears the record of player messages, then presses, moves 20 pixels to the right and
         // releases. Each call so shows whether the form moved and whether the movie saw the
         // buttons.
         const auto pressAndMove = [&] {
           app.host.playerMessages.clear();
           SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
           SendMessageW(player, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 10));
           SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
         };
         const std::int32_t x = form().getX();
         EXPECT_EQ(forms(u"setDragMode", {u"ignore"}), u"");
         pressAndMove();
         EXPECT_EQ(form().getX(), x);
         EXPECT_TRUE(app.host.playerMessages.empty()) << "the presses do not reach the movie";
         forms(u"setDragMode", {u"drag"});
         pressAndMove();
         EXPECT_EQ(form().getX(), x + 20) << "dragged without enableDrag";
         EXPECT_TRUE(app.host.playerMessages.empty());
         // An unknown word keeps the current mode, which is still drag, so the form moves a second
         // time and stands at x + 40.
         forms(u"setDragMode", {u"no such word"});
         pressAndMove();
         EXPECT_EQ(form().getX(), x + 40) << "another word changes nothing";
         // Gives the left button back to the movie: the form stays at x + 40 and the press and
         // release arrive at the player. The setMouseMoveExits step later needs a click that gets
         // through in this way.
         forms(u"setDragMode", {u"send"});
         forms(u"disableDrag");
         pressAndMove();
         EXPECT_EQ(form().getX(), x + 40);
         EXPECT_EQ(app.host.playerMessages,
                   (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
       }},
      {"testModeWordA", "direct",
       [&] {
         // Zero means that the word is accepted, as in a string comparison; an unknown or empty
         // word gives another value.
         EXPECT_EQ(form().testModeWordA(u"send"), 0);
         EXPECT_NE(form().testModeWordA(u"pull"), 0);
       }},
      {"testModeWordB", "direct",
       [&] {
         EXPECT_EQ(form().testModeWordB(u"drag"), 0);
         EXPECT_NE(form().testModeWordB(u""), 0);
       }},
      {"setVariable", "direct",
       [&] { EXPECT_EQ(onlyRequest([&] { form().setVariable(u"score", u"12"); }), "setVariable score=12"); }},
      {"setScaleMode", "orv.Forms.setScaleMode(2)",
       [&] {
         // The outer check looks at the request and the inner one at the answer, so a single call
         // proves that the player was asked and that success was reported.
         EXPECT_EQ(onlyRequest([&] { EXPECT_EQ(forms(u"setScaleMode", {u"2"}), u"true"); }),
                   "putScaleMode 2");
       }},
      {"setAlignMode", "orv.Forms.setAlignMode(5)",
       [&] {
         EXPECT_EQ(onlyRequest([&] { forms(u"setAlignMode", {u"5"}); }), "putAlignMode 5");
       }},
      {"getVariable", "orv.Forms.getVariable(known)",
       [&] {
         std::u16string value;
         EXPECT_EQ(onlyRequest([&] { value = forms(u"getVariable", {u"known"}); }),
                   "getVariable known");
         // The answer of the test's player comes back quoted, as other text answers of the modules
         // do.
         EXPECT_EQ(value, u"\"value\"");
       }},
      {"loadMovie", "orv.Forms.loadMovie(1, extra.swf)",
       [&] {
         EXPECT_EQ(onlyRequest([&] { forms(u"loadMovie", {u"1", u"extra.swf"}); }),
                   "loadMovie 1 extra.swf");
       }},
      {"setBaseChecked", "direct",
       [&] {
         EXPECT_EQ(onlyRequest([&] { EXPECT_TRUE(form().setBaseChecked(u"file:///c/")); }),
                   "putBase file:///c/");
       }},
      {"setVariableChecked", "orv.Forms.setVariable(level, 3)",
       [&] {
         EXPECT_EQ(onlyRequest([&] { EXPECT_EQ(forms(u"setVariable", {u"level", u"3"}), u"true"); }),
                   "setVariable level=3");
       }},
      {"enableExitHandler", "orv.Forms.enableExitHandler",
       [&] {
         // With the handler enabled, a close message calls onFormClose and leaves the form open
         // and visible. It is not disabled again, so the last step also shows that the close
         // method ends the form all the same.
         forms(u"enableExitHandler");
         app.host.requests.clear();
         SendMessageW(window(), WM_CLOSE, 0, 0);
         EXPECT_FALSE(form().isFinished());
         EXPECT_TRUE(IsWindowVisible(window()));
         const std::vector<std::string> calls = app.handlerCalls();
         EXPECT_NE(std::find(calls.begin(), calls.end(), "onFormClose"), calls.end());
       }},

      // The main menu, seen on the form's own menu bar.
      {"addMainMenuSeparator", "orv.Menu.Main.addSeparator(File)",
       [&] {
         // The menu steps share what they build: File is at position 0 from here on, and the next
         // step puts Edit at position 1.
         mainMenu(u"addMenu", {u"File"});
         mainMenu(u"addSeparator", {u"File"});  // before any item: dropped
         mainMenu(u"addItem", {u"File", u"New"});
         mainMenu(u"addSeparator", {u"File"});
         mainMenu(u"addItem", {u"File", u"&Open File..."});
         EXPECT_EQ(barMenu(0), (std::vector<std::string>{"New", "---", "&Open File..."}));
       }},
      {"addMainMenu", "orv.Menu.Main.addMenu(Edit)",
       [&] {
         const std::int32_t height = form().getHeight();
         mainMenu(u"addMenu", {u"Edit"});
         EXPECT_EQ(GetMenuItemCount(GetMenu(window())), 2);
         wchar_t caption[16] = {};
         GetMenuStringW(GetMenu(window()), 1, caption, 16, MF_BYPOSITION);
         EXPECT_EQ(std::wstring(caption), L"Edit");
         // Only the first menu makes room for the bar, and File was added in the step before.
         EXPECT_EQ(form().getHeight(), height) << "the bar was there already";
       }},
      {"addMainMenuItem", "orv.Menu.Main.addItem(Edit, Copy)",
       [&] {
         mainMenu(u"addItem", {u"Edit", u"Copy"});
         EXPECT_EQ(barMenu(1), std::vector<std::string>{"Copy"});
       }},
      {"setMainMenuItemChecked", "orv.Menu.Main.setChecked(Edit, Copy, true)",
       [&] {
         mainMenu(u"setChecked", {u"Edit", u"Copy", u"true"});
         EXPECT_EQ(barMenu(1), std::vector<std::string>{"Copy*"});
       }},
      {"setMainMenuItemEnabled", "orv.Menu.Main.setEnabled(Edit, Copy, false)",
       [&] {
         mainMenu(u"setEnabled", {u"Edit", u"Copy", u"false"});
         // The check mark set in the step before is still there, so the entry carries both marks.
         // The item is then enabled again.
         EXPECT_EQ(barMenu(1), std::vector<std::string>{"Copy*~"});
         mainMenu(u"setEnabled", {u"Edit", u"Copy", u"true"});
       }},
      {"setMainMenuItemVisible", "orv.Menu.Main.setVisible(File, New, false)",
       [&] {
         mainMenu(u"setVisible", {u"File", u"New", u"false"});
         // With New hidden, nothing shown comes before the separator. Making New visible again
         // brings the original order back.
         EXPECT_EQ(barMenu(0), (std::vector<std::string>{"&Open File..."}))
             << "a separator that would head the menu is dropped";
         mainMenu(u"setVisible", {u"File", u"New", u"true"});
       }},
      {"removeMainMenu", "orv.Menu.Main.removeMenu(Edit)",
       [&] {
         mainMenu(u"removeMenu", {u"Edit"});
         EXPECT_EQ(GetMenuItemCount(GetMenu(window())), 1);
       }},
      {"removeMainMenuItem", "orv.Menu.Main.removeItem(File, New)",
       [&] {
         mainMenu(u"removeItem", {u"File", u"New"});
         // The separator still stands behind the removed item, but now nothing precedes it, so
         // only the last entry is shown.
         EXPECT_EQ(barMenu(0), (std::vector<std::string>{"&Open File..."}));
       }},
      {"setMainMenuMode", "orv.Menu.Main.menuType = variable",
       [&] {
         mainMenu(u"setmenuType", {u"variable"});
         // Reads the id of the entry at position 0, which is Open File because the previous step
         // rebuilt the popup after New was removed.
         const UINT open = GetMenuItemID(GetSubMenu(GetMenu(window()), 0), 0);
         app.host.requests.clear();
         SendMessageW(window(), WM_COMMAND, open, 0);
         EXPECT_EQ(app.host.requestsWith("setVariable menu_Open_File___=true").size(), 1u);
       }},

      // The tray icon and its menu.
      {"removeTrayIcon", "orv.Menu.Tray.hideIcon",
       [&] {
         // The icon is added first, so that hiding it has something to take away. The message goes
         // to the recording shell, where the last call can be examined.
         ASSERT_TRUE(tray.addTrayIcon());
         trayMenu(u"hideIcon");
         EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_DELETE));
       }},
      {"addTrayMenuSeparator", "orv.Menu.Tray.addSeparator",
       [&] {
         // These entries serve the tray steps below: Show, a separator and Quit, with Help added
         // at the end by the next step.
         trayMenu(u"addItem", {u"Show"});
         trayMenu(u"addSeparator");
         trayMenu(u"addItem", {u"Quit"});
         EXPECT_EQ(trayEntries(), (std::vector<std::string>{"Show", "---", "Quit"}));
       }},
      {"addTrayMenuItem", "orv.Menu.Tray.addItem(Help)",
       [&] {
         trayMenu(u"addItem", {u"Help"});
         EXPECT_EQ(trayEntries().back(), "Help");
       }},
      {"setTrayMenuItemChecked", "orv.Menu.Tray.setChecked(Show, true)",
       [&] {
         trayMenu(u"setChecked", {u"Show", u"true"});
         EXPECT_EQ(trayEntries().front(), "Show*");
       }},
      {"setTrayMenuItemEnabled", "orv.Menu.Tray.setEnabled(Quit, false)",
       [&] {
         trayMenu(u"setEnabled", {u"Quit", u"false"});
         // Index 2 is Quit, because the separator takes a place of its own in the list.
         EXPECT_EQ(trayEntries()[2], "Quit~");
       }},
      {"setTrayMenuItemVisible", "orv.Menu.Tray.setVisible(Help, false)",
       [&] {
         trayMenu(u"setVisible", {u"Help", u"false"});
         // Hiding Help leaves the earlier changes alone: Show keeps its check mark and Quit stays
         // gray.
         EXPECT_EQ(trayEntries(), (std::vector<std::string>{"Show*", "---", "Quit~"}));
       }},
      {"removeTrayMenuItem", "orv.Menu.Tray.removeItem(Quit)",
       [&] {
         trayMenu(u"removeItem", {u"Quit"});
         // The separator now ends the menu and is still shown; only one that leads is dropped.
         EXPECT_EQ(trayEntries(), (std::vector<std::string>{"Show*", "---"}));
       }},
      {"setTrayIcon", "orv.Menu.Tray.setIcon(ico)",
       [&] {
         trayMenu(u"setIcon", {iconPath});
         EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));
         EXPECT_NE(shell.last().record.hIcon, nullptr);
       }},
      {"showBalloon", "orv.Menu.Tray.showBalloon(Saved, All done, info, 3000)",
       [&] {
         trayMenu(u"showBalloon", {u"Saved", u"All done", u"info", u"3000"});
         const NOTIFYICONDATAW& balloon = shell.last().record;
         // The flags must be those of a balloon alone, so the call does not also change the icon
         // or its tooltip.
         EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
         EXPECT_EQ(std::wstring(balloon.szInfoTitle), L"Saved");
         EXPECT_EQ(std::wstring(balloon.szInfo), L"All done");
         EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
         EXPECT_EQ(balloon.uTimeout, 3000u);
       }},
      {"showTrayIcon", "orv.Menu.Tray.showIcon",
       [&] {
         trayMenu(u"hideIcon");
         // The count is taken after hiding, so the larger number below proves that showIcon itself
         // made a call to the shell.
         const std::size_t before = shell.calls.size();
         trayMenu(u"showIcon");
         ASSERT_GT(shell.calls.size(), before);
         EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_ADD));
       }},
      {"setTrayMenuMode", "orv.Menu.Tray.menuType = function",
       [&] {
         trayMenu(u"setmenuType", {u"function"});
         const std::vector<std::string> requests =
             clickRequests(app.applicationMenus.tray, u"Show");
         // A click in this mode makes two requests in a fixed order: the event, then the call of
         // the handler named after the caption.
         ASSERT_EQ(requests.size(), 2u);
         EXPECT_NE(requests[0].find("TrayMenuClick_Show"), std::string::npos);
         EXPECT_EQ(requests[1], "setVariable orv.__callFunction=onTrayMenuClick_Show!}}v{}!true");
       }},
      {"setTrayTooltip", "orv.Menu.Tray.iconHint = My app",
       [&] {
         trayMenu(u"seticonHint", {u"My app"});
         EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));
         EXPECT_EQ(std::wstring(shell.last().record.szTip), L"My app");
       }},

      // The context menu that a right click opens.
      {"disableContextMenu", "orv.Menu.Context.disable",
       [&] {
         contextMenu(u"addItem", {u"About"});
         contextMenu(u"disable");
         // A right click then opens nothing (no menu loop to end).
         SendMessageW(playerOf(form()), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
         SendMessageW(playerOf(form()), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
         // Zero entries, not the -1 that a missing menu would give: the popup exists but has not
         // been filled. The item itself is kept, as the next step shows once the menu is enabled.
         EXPECT_EQ(GetMenuItemCount(app.applicationMenus.context.popup), 0);
       }},
      {"enableContextMenu", "orv.Menu.Context.enable",
       [&] {
         contextMenu(u"enable");
         EXPECT_EQ(contextEntries(), std::vector<std::string>{"About"});
       }},
      {"addContextMenuSeparator", "orv.Menu.Context.addSeparator",
       [&] {
         contextMenu(u"addSeparator");
         contextMenu(u"addItem", {u"Print"});
         EXPECT_EQ(contextEntries(), (std::vector<std::string>{"About", "---", "Print"}));
       }},
      {"addContextMenuItem", "orv.Menu.Context.addItem(Zoom)",
       [&] {
         contextMenu(u"addItem", {u"Zoom"});
         EXPECT_EQ(contextEntries().back(), "Zoom");
       }},
      {"setContextMenuItemChecked", "orv.Menu.Context.setChecked(Zoom, true)",
       [&] {
         contextMenu(u"setChecked", {u"Zoom", u"true"});
         EXPECT_EQ(contextEntries().back(), "Zoom*");
       }},
      {"setContextMenuItemEnabled", "orv.Menu.Context.setEnabled(Print, false)",
       [&] {
         contextMenu(u"setEnabled", {u"Print", u"false"});
         // Index 2 is Print, in a menu that now holds About, a separator, Print and Zoom.
         EXPECT_EQ(contextEntries()[2], "Print~");
       }},
      {"setContextMenuItemVisible", "orv.Menu.Context.setVisible(Zoom, false)",
       [&] {
         contextMenu(u"setVisible", {u"Zoom", u"false"});
         // Zoom is hidden although it is checked, and Print keeps its gray state from the step
         // before.
         EXPECT_EQ(contextEntries(), (std::vector<std::string>{"About", "---", "Print~"}));
       }},
      {"removeContextMenuItem", "orv.Menu.Context.removeItem(Print)",
       [&] {
         contextMenu(u"removeItem", {u"Print"});
         // Only a separator before the first item is left out; one at the
         // end stays.
         EXPECT_EQ(contextEntries(), (std::vector<std::string>{"About", "---"}));
       }},
      {"setContextMenuMode", "orv.Menu.Context.menuType = frame",
       [&] {
         contextMenu(u"setmenuType", {u"frame"});
         const std::vector<std::string> requests =
             clickRequests(app.applicationMenus.context, u"About");
         ASSERT_EQ(requests.size(), 2u);
         EXPECT_NE(requests[0].find("ContextMenuClick_About"), std::string::npos);
         // In this mode the second request is a jump to the label made from the caption.
         EXPECT_EQ(requests[1], "gotoLabel / About");
       }},

      // The application's two mode texts: A is the tray menu's, B the
      // context menu's.
      {"appMenuModeA", "direct", [&] { EXPECT_EQ(*form().appMenuModeA(), u"function"); }},
      {"setAppMenuModeA", "direct",
       [&] {
         // The step before read "function", which the setTrayMenuMode step had set, so both
         // operations work on the same text. With "normal", a click makes the event and nothing
         // else.
         EXPECT_EQ(*form().setAppMenuModeA(u"normal"), u"normal");
         EXPECT_EQ(clickRequests(app.applicationMenus.tray, u"Show").size(), 1u)
             << "the event alone";
       }},
      {"appMenuModeB", "direct", [&] { EXPECT_EQ(*form().appMenuModeB(), u"frame"); }},
      {"setAppMenuModeB", "direct",
       [&] {
         // Changes the text that setContextMenuMode had set to "frame", and the next click at once
         // sets a variable instead of jumping to a label.
         EXPECT_EQ(*form().setAppMenuModeB(u"variable"), u"variable");
         const std::vector<std::string> requests =
             clickRequests(app.applicationMenus.context, u"About");
         ASSERT_EQ(requests.size(), 2u);
         EXPECT_EQ(requests[1], "setVariable menu_About=true");
       }},

      // Screensaver input rules, the player's call channel.
      {"setMouseMoveExits", "direct",
       [&] {
         // The application has to count as a screensaver for the exit rules to apply. It stays so
         // through the next step, which relies on it and switches it off at the end.
         app.screensaver = true;
         form().setMouseMoveExits(true);
         const int before = app.endRequests;
         const auto click = [&] {
           SendMessageW(playerOf(form()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
           SendMessageW(playerOf(form()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         };
         click();
         EXPECT_EQ(app.endRequests, before + 1) << "a click the movie gets counts as a move";
         form().setMouseMoveExits(false);
         click();
         // The second click came after the rule was switched off, so the count is still one above
         // where it started.
         EXPECT_EQ(app.endRequests, before + 1);
       }},
      {"setKeyPressExits", "direct",
       [&] {
         form().setKeyPressExits(true);
         const int before = app.endRequests;
         SendMessageW(playerOf(form()), WM_KEYDOWN, 'A', 0);
         EXPECT_EQ(app.endRequests, before + 1);
         form().setKeyPressExits(false);
         SendMessageW(playerOf(form()), WM_KEYDOWN, 'A', 0);
         // Here too the first key press asked for the end and the second, with the rule off, did
         // not.
         EXPECT_EQ(app.endRequests, before + 1);
         app.screensaver = false;
       }},
      {"sendInvokeRequest", "direct",
       [&] {
         EXPECT_EQ(onlyRequest([&] { form().sendInvokeRequest(u"<invoke name=\"f\"/>"); }),
                   "callFunction <invoke name=\"f\"/>");
       }},
      {"setCallFunctionVariable", "direct",
       [&] {
         // The arguments arrive already joined with the movie's separator and must go through
         // unchanged, whereas callMovieFunction splits and joins them itself.
         EXPECT_EQ(onlyRequest([&] { form().setCallFunctionVariable(u"onThing", u"a!}}v{}!b"); }),
                   "setVariable orv.__callFunction=onThing!}}v{}!a!}}v{}!b");
       }},

      {"close", "orv.Forms.close",
       [&] {
         forms(u"close");
         // The form need not be finished when close returns, so messages are pumped until it is,
         // for at most three seconds. This step stands last because the form cannot be used after
         // it.
         pumpUntil([&] { return form().isFinished(); }, 3000);
         EXPECT_TRUE(form().isFinished());
         EXPECT_FALSE(IsWindowVisible(window()));
       }},
  };

  // A set, so a slot entered twice in the table counts once.
  std::set<std::string> walked;
  for (const Slot& slot : slots) {
    SCOPED_TRACE(std::string(slot.name) + " through " + slot.call);
    slot.callAndCheck();
    walked.insert(slot.name);
  }
  const std::set<std::string> leftOut = {"noOpA", "noOpB", "noOpC"};
  const std::vector<std::string> declared = test_support::declaredFormOperations();
  // Guards the reading of the header as well: if it could not be opened, the list would be empty
  // and the loop below would check nothing. With three operations left out, 101 have to be walked.
  EXPECT_EQ(declared.size(), 104u);
  for (const std::string& name : declared) {
    EXPECT_TRUE(walked.count(name) || leftOut.count(name)) << name << " is not walked";
  }
  // The loop above finds declared operations that are not walked. Comparing the sizes finds the
  // opposite: a name in the table, or among those left out, that the header does not declare.
  EXPECT_EQ(walked.size() + leftOut.size(), declared.size());
}

}  // namespace
}  // namespace orv::test
