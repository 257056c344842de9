/*
 * Stands in for a form so that tests can see which FormBase operation a caller reached and with
 * what arguments. Overrides first pass their name and joined arguments to record, which appends
 * one line to calls, and then return a fixed or stored value. Nothing is simulated: showing,
 * sizing or titling the form changes no later answer. The one piece of remembered input is the
 * mode text, shared by the menu mode operations. A test reads calls in order and clears it to look
 * at the next step alone.
 */
#pragma once

#include <orv/FormBase.h>

#include <string>
#include <vector>

namespace orv::test {

// A form that writes down every operation called on it as
// "name(argument,argument)" (flags as 1 or 0) and answers with plain
// values: 0 and false, the empty text, and for the mode setters the text
// they were given.
class RecordingFormBase final : public FormBase {
 public:
  // Grows by one line per operation, getters included, so a caller's extra query shows up in a
  // comparison as well. It is public so that tests can read and empty it.
  std::vector<std::u16string> calls;
  // Returned by getId as it stands. It differs from the 0 that the other numeric getters return,
  // so a mix-up would show.
  std::int32_t id = 7;
  // Answer of the text getters, whatever was set before. getTitleText hands out a pointer into it,
  // so assigning a new value can invalidate a pointer obtained earlier.
  std::u16string text = u"text";

  std::int32_t getId() override {
    record(u"getId", u"");
    return id;
  }
  // The object's own address serves as a handle that is not null and differs between forms. It
  // names no real window and must not reach a native window call.
  WindowHandle getWindow() override {
    record(u"getWindow", u"");
    return this;
  }
  InstanceHandle getInstanceHandle() override {
    record(u"getInstanceHandle", u"");
    return this;
  }
  WindowHandle getPlayerWindow() override {
    record(u"getPlayerWindow", u"");
    return this;
  }
  bool isTopmost() override {
    record(u"isTopmost", u"");
    return false;
  }
  // The pointer stays valid while text is unchanged and the form lives, in contrast to the copy
  // that getTitle returns.
  const char16_t* getTitleText() override {
    record(u"getTitleText", u"");
    return text.c_str();
  }
  // Arguments are joined in parameter order without quoting, so 1, 2 and s.bmp become
  // setShapeAt(1,2,s.bmp). An argument that itself contains a comma cannot be told from two
  // arguments.
  bool setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& path) override {
    record(u"setShapeAt", x + u"," + y + u"," + path);
    return false;
  }
  // The parameter text hides the member of the same name here. With f, a|b and | the line reads
  // callMovieFunction(f,a|b,|): the separator is logged, not applied.
  bool callMovieFunction(const std::u16string& name, const std::u16string& text, const std::u16string& separator) override {
    record(u"callMovieFunction", name + u"," + text + u"," + separator);
    return false;
  }
  bool invokeMovieFunction(const std::u16string& name, const std::u16string& text, const std::u16string& separator) override {
    record(u"invokeMovieFunction", name + u"," + text + u"," + separator);
    return false;
  }
  // Both maximums come before both minimums, and the log keeps that order: 800,600,200,100 means
  // at most 800 by 600 and at least 200 by 100.
  bool setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight, const std::u16string& minWidth, const std::u16string& minHeight) override {
    record(u"setSizeLimits", maxWidth + u"," + maxHeight + u"," + minWidth + u"," + minHeight);
    return false;
  }
  bool disableFileDrop() override {
    record(u"disableFileDrop", u"");
    return false;
  }
  bool enableFileDrop() override {
    record(u"enableFileDrop", u"");
    return false;
  }
  // The frame stays text and is not parsed, so 5 and 05 give different lines.
  bool gotoFrame(const std::u16string& frame) override {
    record(u"gotoFrame", frame);
    return false;
  }
  bool gotoLabel(const std::u16string& label) override {
    record(u"gotoLabel", label);
    return false;
  }
  bool hide() override {
    record(u"hide", u"");
    return false;
  }
  bool removeShape() override {
    record(u"removeShape", u"");
    return false;
  }
  // This flag arrives as text and is logged as given: true is written as true, not as the 1 used
  // for bool parameters.
  bool setCaptionHidden(const std::u16string& hidden) override {
    record(u"setCaptionHidden", hidden);
    return false;
  }
  bool maximize() override {
    record(u"maximize", u"");
    return false;
  }
  bool minimize() override {
    record(u"minimize", u"");
    return false;
  }
  bool restore() override {
    record(u"restore", u"");
    return false;
  }
  bool setFocus() override {
    record(u"setFocus", u"");
    return false;
  }
  bool setStatusText(const std::u16string& text) override {
    record(u"setStatusText", text);
    return false;
  }
  bool shake(const std::u16string& count) override {
    record(u"shake", count);
    return false;
  }
  bool show() override {
    record(u"show", u"");
    return false;
  }
  // Logged like the other operations, so a test can tell that the call was made although nothing
  // else comes of it.
  bool noOpA(const std::u16string& text) override {
    record(u"noOpA", text);
    return false;
  }
  bool noOpB(const std::u16string& text) override {
    record(u"noOpB", text);
    return false;
  }
  bool setShape(const std::u16string& path) override {
    record(u"setShape", path);
    return false;
  }
  // Returns at once with a copy of text, so a test doesn't wait for a dialog to be closed.
  std::u16string showModal() override {
    record(u"showModal", u"");
    return text;
  }
  bool showStatusBar() override {
    record(u"showStatusBar", u"");
    return false;
  }
  bool enableDrag() override {
    record(u"enableDrag", u"");
    return false;
  }
  bool disableDrag() override {
    record(u"disableDrag", u"");
    return false;
  }
  bool setAlpha(const std::u16string& alpha) override {
    record(u"setAlpha", alpha);
    return false;
  }
  bool setBase(const std::u16string& url) override {
    record(u"setBase", url);
    return false;
  }
  bool setBgColor(const std::u16string& color) override {
    record(u"setBgColor", color);
    return false;
  }
  // Remains 0 after setHeight, because the given height goes to the log alone.
  std::int32_t getHeight() override {
    record(u"getHeight", u"");
    return 0;
  }
  bool setHeight(const std::u16string& height) override {
    record(u"setHeight", height);
    return false;
  }
  bool alwaysFalse() override {
    record(u"alwaysFalse", u"");
    return false;
  }
  bool setTitle(const std::u16string& title) override {
    record(u"setTitle", title);
    return false;
  }
  // Has its own name in the log, so a caller that picks the wrong one of the two title setters is
  // noticed.
  bool setTitleUnicode(const std::u16string& title) override {
    record(u"setTitleUnicode", title);
    return false;
  }
  std::u16string getTitle() override {
    record(u"getTitle", u"");
    return text;
  }
  // Stays false even after show or setVisible.
  bool isVisible() override {
    record(u"isVisible", u"");
    return false;
  }
  bool setVisible(const std::u16string& visible) override {
    record(u"setVisible", visible);
    return false;
  }
  std::int32_t getWidth() override {
    record(u"getWidth", u"");
    return 0;
  }
  bool setWidth(const std::u16string& width) override {
    record(u"setWidth", width);
    return false;
  }
  std::u16string getWindowState() override {
    record(u"getWindowState", u"");
    return text;
  }
  std::int32_t getX() override {
    record(u"getX", u"");
    return 0;
  }
  bool setX(const std::u16string& x) override {
    record(u"setX", x);
    return false;
  }
  std::int32_t getY() override {
    record(u"getY", u"");
    return 0;
  }
  bool setY(const std::u16string& y) override {
    record(u"setY", y);
    return false;
  }
  // A bool becomes 1 or 0, so true gives setMaximizeBox(1).
  bool setMaximizeBox(bool enabled) override {
    record(u"setMaximizeBox", std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool setMinimizeBox(bool enabled) override {
    record(u"setMinimizeBox", std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool setSystemMenu(bool enabled) override {
    record(u"setSystemMenu", std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool close() override {
    record(u"close", u"");
    return false;
  }
  bool setStyle(const std::u16string& style) override {
    record(u"setStyle", style);
    return false;
  }
  bool noOpC(const std::u16string& text) override {
    record(u"noOpC", text);
    return false;
  }
  bool setDragMode(const std::u16string& mode) override {
    record(u"setDragMode", mode);
    return false;
  }
  std::int32_t testModeWordA(const std::u16string& mode) override {
    record(u"testModeWordA", mode);
    return 0;
  }
  std::int32_t testModeWordB(const std::u16string& mode) override {
    record(u"testModeWordB", mode);
    return 0;
  }
  bool setVariable(const std::u16string& name, const std::u16string& value) override {
    record(u"setVariable", name + u"," + value);
    return false;
  }
  bool setScaleMode(std::int32_t mode) override {
    record(u"setScaleMode", number(mode));
    return false;
  }
  bool setAlignMode(std::int32_t mode) override {
    record(u"setAlignMode", number(mode));
    return false;
  }
  // Answers with the same text for whatever name is asked; values passed to setVariable are not
  // looked up.
  std::u16string getVariable(const std::u16string& name) override {
    record(u"getVariable", name);
    return text;
  }
  bool loadMovie(std::int32_t layer, const std::u16string& url) override {
    record(u"loadMovie", number(layer) + u"," + url);
    return false;
  }
  bool setBaseChecked(const std::u16string& url) override {
    record(u"setBaseChecked", url);
    return false;
  }
  // Separate from setVariable in the log, which matters because the setVariable method of
  // orv.Forms is expected to arrive here.
  bool setVariableChecked(const std::u16string& name, const std::u16string& value) override {
    record(u"setVariableChecked", name + u"," + value);
    return false;
  }
  bool enableExitHandler() override {
    record(u"enableExitHandler", u"");
    return false;
  }
  bool addMainMenuSeparator(const std::u16string& menu) override {
    record(u"addMainMenuSeparator", menu);
    return false;
  }
  bool addMainMenu(const std::u16string& menu) override {
    record(u"addMainMenu", menu);
    return false;
  }
  bool addMainMenuItem(const std::u16string& menu, const std::u16string& item) override {
    record(u"addMainMenuItem", menu + u"," + item);
    return false;
  }
  bool setMainMenuItemChecked(const std::u16string& menu, const std::u16string& item, bool checked) override {
    record(u"setMainMenuItemChecked", menu + u"," + item + u"," + std::u16string(checked ? u"1" : u"0"));
    return false;
  }
  bool setMainMenuItemEnabled(const std::u16string& menu, const std::u16string& item, bool enabled) override {
    record(u"setMainMenuItemEnabled", menu + u"," + item + u"," + std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool setMainMenuItemVisible(const std::u16string& menu, const std::u16string& item, bool visible) override {
    record(u"setMainMenuItemVisible", menu + u"," + item + u"," + std::u16string(visible ? u"1" : u"0"));
    return false;
  }
  bool removeMainMenu(const std::u16string& menu) override {
    record(u"removeMainMenu", menu);
    return false;
  }
  bool removeMainMenuItem(const std::u16string& menu, const std::u16string& item) override {
    record(u"removeMainMenuItem", menu + u"," + item);
    return false;
  }
  // The interface wants a pointer, so the text is copied into a member that outlives the call; the
  // address of the parameter could dangle. A caller must read it before the next mode setter
  // overwrites it.
  const std::u16string* setMainMenuMode(const std::u16string& mode) override {
    record(u"setMainMenuMode", mode);
    mode_ = mode;
    return &mode_;
  }
  bool removeTrayIcon() override {
    record(u"removeTrayIcon", u"");
    return false;
  }
  bool addTrayMenuSeparator() override {
    record(u"addTrayMenuSeparator", u"");
    return false;
  }
  bool addTrayMenuItem(const std::u16string& item) override {
    record(u"addTrayMenuItem", item);
    return false;
  }
  bool setTrayMenuItemChecked(const std::u16string& item, bool checked) override {
    record(u"setTrayMenuItemChecked", item + u"," + std::u16string(checked ? u"1" : u"0"));
    return false;
  }
  bool setTrayMenuItemEnabled(const std::u16string& item, bool enabled) override {
    record(u"setTrayMenuItemEnabled", item + u"," + std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool setTrayMenuItemVisible(const std::u16string& item, bool visible) override {
    record(u"setTrayMenuItemVisible", item + u"," + std::u16string(visible ? u"1" : u"0"));
    return false;
  }
  bool removeTrayMenuItem(const std::u16string& item) override {
    record(u"removeTrayMenuItem", item);
    return false;
  }
  bool setTrayIcon(const std::u16string& iconPath) override {
    record(u"setTrayIcon", iconPath);
    return false;
  }
  // An empty callback still leaves its comma: T, Body, warning, 10000 and no callback give
  // showBalloon(T,Body,warning,10000,).
  bool showBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& icon, std::int32_t timeout, const std::u16string& callback) override {
    record(u"showBalloon", title + u"," + text + u"," + icon + u"," + number(timeout) + u"," + callback);
    return false;
  }
  bool showTrayIcon() override {
    record(u"showTrayIcon", u"");
    return false;
  }
  // Writes the same mode_ as the main menu setter, so a pointer kept from that one now shows the
  // tray mode.
  const std::u16string* setTrayMenuMode(const std::u16string& mode) override {
    record(u"setTrayMenuMode", mode);
    mode_ = mode;
    return &mode_;
  }
  bool setTrayTooltip(const std::u16string& text) override {
    record(u"setTrayTooltip", text);
    return false;
  }
  bool disableContextMenu() override {
    record(u"disableContextMenu", u"");
    return false;
  }
  bool enableContextMenu() override {
    record(u"enableContextMenu", u"");
    return false;
  }
  bool addContextMenuSeparator() override {
    record(u"addContextMenuSeparator", u"");
    return false;
  }
  bool addContextMenuItem(const std::u16string& item) override {
    record(u"addContextMenuItem", item);
    return false;
  }
  bool setContextMenuItemChecked(const std::u16string& item, bool checked) override {
    record(u"setContextMenuItemChecked", item + u"," + std::u16string(checked ? u"1" : u"0"));
    return false;
  }
  bool setContextMenuItemEnabled(const std::u16string& item, bool enabled) override {
    record(u"setContextMenuItemEnabled", item + u"," + std::u16string(enabled ? u"1" : u"0"));
    return false;
  }
  bool setContextMenuItemVisible(const std::u16string& item, bool visible) override {
    record(u"setContextMenuItemVisible", item + u"," + std::u16string(visible ? u"1" : u"0"));
    return false;
  }
  bool removeContextMenuItem(const std::u16string& item) override {
    record(u"removeContextMenuItem", item);
    return false;
  }
  const std::u16string* setContextMenuMode(const std::u16string& mode) override {
    record(u"setContextMenuMode", mode);
    mode_ = mode;
    return &mode_;
  }
  // Reports the mode last stored by whichever setter ran, not one of its own; it points to empty
  // text until then.
  const std::u16string* appMenuModeA() override {
    record(u"appMenuModeA", u"");
    return &mode_;
  }
  const std::u16string* setAppMenuModeA(const std::u16string& mode) override {
    record(u"setAppMenuModeA", mode);
    mode_ = mode;
    return &mode_;
  }
  const std::u16string* appMenuModeB() override {
    record(u"appMenuModeB", u"");
    return &mode_;
  }
  // Not independent of mode A: after setting A to x and B to y, appMenuModeA also points to y.
  const std::u16string* setAppMenuModeB(const std::u16string& mode) override {
    record(u"setAppMenuModeB", mode);
    mode_ = mode;
    return &mode_;
  }
  bool setMouseMoveExits(bool exits) override {
    record(u"setMouseMoveExits", std::u16string(exits ? u"1" : u"0"));
    return false;
  }
  bool setKeyPressExits(bool exits) override {
    record(u"setKeyPressExits", std::u16string(exits ? u"1" : u"0"));
    return false;
  }
  bool sendInvokeRequest(const std::u16string& invoke) override {
    record(u"sendInvokeRequest", invoke);
    return false;
  }
  // joined is logged whole. Commas inside it look like further arguments, so a comparison has to
  // allow for them.
  bool setCallFunctionVariable(const std::u16string& name, const std::u16string& joined) override {
    record(u"setCallFunctionVariable", name + u"," + joined);
    return false;
  }

 private:
  // Decimal digits and the minus sign are ASCII, so copying char by char into 16-bit units is
  // exact: -5 becomes the two units - and 5.
  static std::u16string number(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }
  // Empty arguments still produce the brackets, so show becomes show(). Being called first in an
  // override, it logs the call before an answer is made.
  void record(const char16_t* name, const std::u16string& arguments) {
    calls.push_back(std::u16string(name) + u"(" + arguments + u")");
  }
  // Backs the pointers returned by the mode operations, hence a member rather than a local. One
  // text serves the main, tray, context and app menus.
  std::u16string mode_;
};

}  // namespace orv::test
