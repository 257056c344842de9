#pragma once

#include <orv/FormBase.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace orv::testing {

// A form that records every operation called on it, in call order, and
// answers each with the operation's name or its slot number (position after
// the destructor, from 1), so that the caller can check the answers too. An
// operation whose arguments were not the ones the layout probe passes (its
// own name for texts, true for flags, the argument's position for numbers)
// is recorded with a "!" after its name.
class RecordingForm : public FormBase {
 public:
  std::vector<std::u16string> calls;

  std::int32_t getId() override {
    record(u"getId", true);
    return 1;
  }
  WindowHandle getWindow() override {
    record(u"getWindow", true);
    return reinterpret_cast<WindowHandle>(std::intptr_t{2});
  }
  InstanceHandle getInstanceHandle() override {
    record(u"getInstanceHandle", true);
    return reinterpret_cast<InstanceHandle>(std::intptr_t{3});
  }
  WindowHandle getPlayerWindow() override {
    record(u"getPlayerWindow", true);
    return reinterpret_cast<WindowHandle>(std::intptr_t{4});
  }
  bool isTopmost() override {
    record(u"isTopmost", true);
    return true;
  }
  const char16_t* getTitleText() override {
    record(u"getTitleText", true);
    return u"getTitleText";
  }
  bool setShapeAt(const std::u16string& x, const std::u16string& y, const std::u16string& path) override {
    record(u"setShapeAt", x == u"setShapeAt" && y == u"setShapeAt" && path == u"setShapeAt");
    return true;
  }
  bool callMovieFunction(const std::u16string& name, const std::u16string& text, const std::u16string& separator) override {
    record(u"callMovieFunction", name == u"callMovieFunction" && text == u"callMovieFunction" && separator == u"callMovieFunction");
    return true;
  }
  bool invokeMovieFunction(const std::u16string& name, const std::u16string& text, const std::u16string& separator) override {
    record(u"invokeMovieFunction", name == u"invokeMovieFunction" && text == u"invokeMovieFunction" && separator == u"invokeMovieFunction");
    return true;
  }
  bool setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight, const std::u16string& minWidth, const std::u16string& minHeight) override {
    record(u"setSizeLimits", maxWidth == u"setSizeLimits" && maxHeight == u"setSizeLimits" && minWidth == u"setSizeLimits" && minHeight == u"setSizeLimits");
    return true;
  }
  bool disableFileDrop() override {
    record(u"disableFileDrop", true);
    return true;
  }
  bool enableFileDrop() override {
    record(u"enableFileDrop", true);
    return true;
  }
  bool gotoFrame(const std::u16string& frame) override {
    record(u"gotoFrame", frame == u"gotoFrame");
    return true;
  }
  bool gotoLabel(const std::u16string& label) override {
    record(u"gotoLabel", label == u"gotoLabel");
    return true;
  }
  bool hide() override {
    record(u"hide", true);
    return true;
  }
  bool removeShape() override {
    record(u"removeShape", true);
    return true;
  }
  bool setCaptionHidden(const std::u16string& hidden) override {
    record(u"setCaptionHidden", hidden == u"setCaptionHidden");
    return true;
  }
  bool maximize() override {
    record(u"maximize", true);
    return true;
  }
  bool minimize() override {
    record(u"minimize", true);
    return true;
  }
  bool restore() override {
    record(u"restore", true);
    return true;
  }
  bool setFocus() override {
    record(u"setFocus", true);
    return true;
  }
  bool setStatusText(const std::u16string& text) override {
    record(u"setStatusText", text == u"setStatusText");
    return true;
  }
  bool shake(const std::u16string& count) override {
    record(u"shake", count == u"shake");
    return true;
  }
  bool show() override {
    record(u"show", true);
    return true;
  }
  bool noOpA(const std::u16string& text) override {
    record(u"noOpA", text == u"noOpA");
    return true;
  }
  bool noOpB(const std::u16string& text) override {
    record(u"noOpB", text == u"noOpB");
    return true;
  }
  bool setShape(const std::u16string& path) override {
    record(u"setShape", path == u"setShape");
    return true;
  }
  std::u16string showModal() override {
    record(u"showModal", true);
    return u"showModal";
  }
  bool showStatusBar() override {
    record(u"showStatusBar", true);
    return true;
  }
  bool enableDrag() override {
    record(u"enableDrag", true);
    return true;
  }
  bool disableDrag() override {
    record(u"disableDrag", true);
    return true;
  }
  bool setAlpha(const std::u16string& alpha) override {
    record(u"setAlpha", alpha == u"setAlpha");
    return true;
  }
  bool setBase(const std::u16string& url) override {
    record(u"setBase", url == u"setBase");
    return true;
  }
  bool setBgColor(const std::u16string& color) override {
    record(u"setBgColor", color == u"setBgColor");
    return true;
  }
  std::int32_t getHeight() override {
    record(u"getHeight", true);
    return 35;
  }
  bool setHeight(const std::u16string& height) override {
    record(u"setHeight", height == u"setHeight");
    return true;
  }
  bool alwaysFalse() override {
    record(u"alwaysFalse", true);
    return true;
  }
  bool setTitle(const std::u16string& title) override {
    record(u"setTitle", title == u"setTitle");
    return true;
  }
  bool setTitleUnicode(const std::u16string& title) override {
    record(u"setTitleUnicode", title == u"setTitleUnicode");
    return true;
  }
  std::u16string getTitle() override {
    record(u"getTitle", true);
    return u"getTitle";
  }
  bool isVisible() override {
    record(u"isVisible", true);
    return true;
  }
  bool setVisible(const std::u16string& visible) override {
    record(u"setVisible", visible == u"setVisible");
    return true;
  }
  std::int32_t getWidth() override {
    record(u"getWidth", true);
    return 43;
  }
  bool setWidth(const std::u16string& width) override {
    record(u"setWidth", width == u"setWidth");
    return true;
  }
  std::u16string getWindowState() override {
    record(u"getWindowState", true);
    return u"getWindowState";
  }
  std::int32_t getX() override {
    record(u"getX", true);
    return 46;
  }
  bool setX(const std::u16string& x) override {
    record(u"setX", x == u"setX");
    return true;
  }
  std::int32_t getY() override {
    record(u"getY", true);
    return 48;
  }
  bool setY(const std::u16string& y) override {
    record(u"setY", y == u"setY");
    return true;
  }
  bool setMaximizeBox(bool enabled) override {
    record(u"setMaximizeBox", enabled);
    return true;
  }
  bool setMinimizeBox(bool enabled) override {
    record(u"setMinimizeBox", enabled);
    return true;
  }
  bool setSystemMenu(bool enabled) override {
    record(u"setSystemMenu", enabled);
    return true;
  }
  bool close() override {
    record(u"close", true);
    return true;
  }
  bool setStyle(const std::u16string& style) override {
    record(u"setStyle", style == u"setStyle");
    return true;
  }
  bool noOpC(const std::u16string& text) override {
    record(u"noOpC", text == u"noOpC");
    return true;
  }
  bool setDragMode(const std::u16string& mode) override {
    record(u"setDragMode", mode == u"setDragMode");
    return true;
  }
  std::int32_t testModeWordA(const std::u16string& mode) override {
    record(u"testModeWordA", mode == u"testModeWordA");
    return 57;
  }
  std::int32_t testModeWordB(const std::u16string& mode) override {
    record(u"testModeWordB", mode == u"testModeWordB");
    return 58;
  }
  bool setVariable(const std::u16string& name, const std::u16string& value) override {
    record(u"setVariable", name == u"setVariable" && value == u"setVariable");
    return true;
  }
  bool setScaleMode(std::int32_t mode) override {
    record(u"setScaleMode", mode == 1);
    return true;
  }
  bool setAlignMode(std::int32_t mode) override {
    record(u"setAlignMode", mode == 1);
    return true;
  }
  std::u16string getVariable(const std::u16string& name) override {
    record(u"getVariable", name == u"getVariable");
    return u"getVariable";
  }
  bool loadMovie(std::int32_t layer, const std::u16string& url) override {
    record(u"loadMovie", layer == 1 && url == u"loadMovie");
    return true;
  }
  bool setBaseChecked(const std::u16string& url) override {
    record(u"setBaseChecked", url == u"setBaseChecked");
    return true;
  }
  bool setVariableChecked(const std::u16string& name, const std::u16string& value) override {
    record(u"setVariableChecked", name == u"setVariableChecked" && value == u"setVariableChecked");
    return true;
  }
  bool enableExitHandler() override {
    record(u"enableExitHandler", true);
    return true;
  }
  bool addMainMenuSeparator(const std::u16string& menu) override {
    record(u"addMainMenuSeparator", menu == u"addMainMenuSeparator");
    return true;
  }
  bool addMainMenu(const std::u16string& menu) override {
    record(u"addMainMenu", menu == u"addMainMenu");
    return true;
  }
  bool addMainMenuItem(const std::u16string& menu, const std::u16string& item) override {
    record(u"addMainMenuItem", menu == u"addMainMenuItem" && item == u"addMainMenuItem");
    return true;
  }
  bool setMainMenuItemChecked(const std::u16string& menu, const std::u16string& item, bool checked) override {
    record(u"setMainMenuItemChecked", menu == u"setMainMenuItemChecked" && item == u"setMainMenuItemChecked" && checked);
    return true;
  }
  bool setMainMenuItemEnabled(const std::u16string& menu, const std::u16string& item, bool enabled) override {
    record(u"setMainMenuItemEnabled", menu == u"setMainMenuItemEnabled" && item == u"setMainMenuItemEnabled" && enabled);
    return true;
  }
  bool setMainMenuItemVisible(const std::u16string& menu, const std::u16string& item, bool visible) override {
    record(u"setMainMenuItemVisible", menu == u"setMainMenuItemVisible" && item == u"setMainMenuItemVisible" && visible);
    return true;
  }
  bool removeMainMenu(const std::u16string& menu) override {
    record(u"removeMainMenu", menu == u"removeMainMenu");
    return true;
  }
  bool removeMainMenuItem(const std::u16string& menu, const std::u16string& item) override {
    record(u"removeMainMenuItem", menu == u"removeMainMenuItem" && item == u"removeMainMenuItem");
    return true;
  }
  const std::u16string* setMainMenuMode(const std::u16string& mode) override {
    record(u"setMainMenuMode", mode == u"setMainMenuMode");
    return &reply(u"setMainMenuMode");
  }
  bool removeTrayIcon() override {
    record(u"removeTrayIcon", true);
    return true;
  }
  bool addTrayMenuSeparator() override {
    record(u"addTrayMenuSeparator", true);
    return true;
  }
  bool addTrayMenuItem(const std::u16string& item) override {
    record(u"addTrayMenuItem", item == u"addTrayMenuItem");
    return true;
  }
  bool setTrayMenuItemChecked(const std::u16string& item, bool checked) override {
    record(u"setTrayMenuItemChecked", item == u"setTrayMenuItemChecked" && checked);
    return true;
  }
  bool setTrayMenuItemEnabled(const std::u16string& item, bool enabled) override {
    record(u"setTrayMenuItemEnabled", item == u"setTrayMenuItemEnabled" && enabled);
    return true;
  }
  bool setTrayMenuItemVisible(const std::u16string& item, bool visible) override {
    record(u"setTrayMenuItemVisible", item == u"setTrayMenuItemVisible" && visible);
    return true;
  }
  bool removeTrayMenuItem(const std::u16string& item) override {
    record(u"removeTrayMenuItem", item == u"removeTrayMenuItem");
    return true;
  }
  bool setTrayIcon(const std::u16string& iconPath) override {
    record(u"setTrayIcon", iconPath == u"setTrayIcon");
    return true;
  }
  bool showBalloon(const std::u16string& title, const std::u16string& text, const std::u16string& icon, std::int32_t timeout, const std::u16string& callback) override {
    record(u"showBalloon", title == u"showBalloon" && text == u"showBalloon" && icon == u"showBalloon" && timeout == 4 && callback == u"showBalloon");
    return true;
  }
  bool showTrayIcon() override {
    record(u"showTrayIcon", true);
    return true;
  }
  const std::u16string* setTrayMenuMode(const std::u16string& mode) override {
    record(u"setTrayMenuMode", mode == u"setTrayMenuMode");
    return &reply(u"setTrayMenuMode");
  }
  bool setTrayTooltip(const std::u16string& text) override {
    record(u"setTrayTooltip", text == u"setTrayTooltip");
    return true;
  }
  bool disableContextMenu() override {
    record(u"disableContextMenu", true);
    return true;
  }
  bool enableContextMenu() override {
    record(u"enableContextMenu", true);
    return true;
  }
  bool addContextMenuSeparator() override {
    record(u"addContextMenuSeparator", true);
    return true;
  }
  bool addContextMenuItem(const std::u16string& item) override {
    record(u"addContextMenuItem", item == u"addContextMenuItem");
    return true;
  }
  bool setContextMenuItemChecked(const std::u16string& item, bool checked) override {
    record(u"setContextMenuItemChecked", item == u"setContextMenuItemChecked" && checked);
    return true;
  }
  bool setContextMenuItemEnabled(const std::u16string& item, bool enabled) override {
    record(u"setContextMenuItemEnabled", item == u"setContextMenuItemEnabled" && enabled);
    return true;
  }
  bool setContextMenuItemVisible(const std::u16string& item, bool visible) override {
    record(u"setContextMenuItemVisible", item == u"setContextMenuItemVisible" && visible);
    return true;
  }
  bool removeContextMenuItem(const std::u16string& item) override {
    record(u"removeContextMenuItem", item == u"removeContextMenuItem");
    return true;
  }
  const std::u16string* setContextMenuMode(const std::u16string& mode) override {
    record(u"setContextMenuMode", mode == u"setContextMenuMode");
    return &reply(u"setContextMenuMode");
  }
  const std::u16string* appMenuModeA() override {
    record(u"appMenuModeA", true);
    return &reply(u"appMenuModeA");
  }
  const std::u16string* setAppMenuModeA(const std::u16string& mode) override {
    record(u"setAppMenuModeA", mode == u"setAppMenuModeA");
    return &reply(u"setAppMenuModeA");
  }
  const std::u16string* appMenuModeB() override {
    record(u"appMenuModeB", true);
    return &reply(u"appMenuModeB");
  }
  const std::u16string* setAppMenuModeB(const std::u16string& mode) override {
    record(u"setAppMenuModeB", mode == u"setAppMenuModeB");
    return &reply(u"setAppMenuModeB");
  }
  bool setMouseMoveExits(bool exits) override {
    record(u"setMouseMoveExits", exits);
    return true;
  }
  bool setKeyPressExits(bool exits) override {
    record(u"setKeyPressExits", exits);
    return true;
  }
  bool sendInvokeRequest(const std::u16string& invoke) override {
    record(u"sendInvokeRequest", invoke == u"sendInvokeRequest");
    return true;
  }
  bool setCallFunctionVariable(const std::u16string& name, const std::u16string& joined) override {
    record(u"setCallFunctionVariable", name == u"setCallFunctionVariable" && joined == u"setCallFunctionVariable");
    return true;
  }

 private:
  void record(const char16_t* operation, bool argumentsRight) {
    calls.push_back(std::u16string(operation) + (argumentsRight ? u"" : u"!"));
  }
  // Texts the form keeps and hands out by pointer.
  const std::u16string& reply(const char16_t* text) { return replies_.emplace_back(text); }

  std::deque<std::u16string> replies_;
};

}  // namespace orv::testing
