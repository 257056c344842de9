#pragma once

#include <orv/FormBase.h>

#include <cstdint>
#include <string>

namespace orv::testing {

// A form that does nothing but know its id: enough for the bridge, which
// only hands the form interface on to module methods.
class StubForm : public FormBase {
 public:
  explicit StubForm(std::int32_t id) : id_(id) {}

  std::int32_t getId() override { return id_; }
  WindowHandle getWindow() override { return nullptr; }
  InstanceHandle getInstanceHandle() override { return nullptr; }
  WindowHandle getPlayerWindow() override { return nullptr; }
  bool isTopmost() override { return false; }
  const char16_t* getTitleText() override { return u""; }
  bool setShapeAt(const std::u16string&, const std::u16string&, const std::u16string&) override {
    return true;
  }
  bool callMovieFunction(const std::u16string&, const std::u16string&,
                         const std::u16string&) override {
    return true;
  }
  bool invokeMovieFunction(const std::u16string&, const std::u16string&,
                           const std::u16string&) override {
    return true;
  }
  bool setSizeLimits(const std::u16string&, const std::u16string&, const std::u16string&,
                     const std::u16string&) override {
    return true;
  }
  bool disableFileDrop() override { return true; }
  bool enableFileDrop() override { return true; }
  bool gotoFrame(const std::u16string&) override { return true; }
  bool gotoLabel(const std::u16string&) override { return true; }
  bool hide() override { return true; }
  bool removeShape() override { return true; }
  bool setCaptionHidden(const std::u16string&) override { return true; }
  bool maximize() override { return true; }
  bool minimize() override { return true; }
  bool restore() override { return true; }
  bool setFocus() override { return true; }
  bool setStatusText(const std::u16string&) override { return true; }
  bool shake(const std::u16string&) override { return true; }
  bool show() override { return true; }
  bool noOpA(const std::u16string&) override { return true; }
  bool noOpB(const std::u16string&) override { return true; }
  bool setShape(const std::u16string&) override { return true; }
  std::u16string showModal() override { return {}; }
  bool showStatusBar() override { return true; }
  bool enableDrag() override { return true; }
  bool disableDrag() override { return true; }
  bool setAlpha(const std::u16string&) override { return true; }
  bool setBase(const std::u16string&) override { return true; }
  bool setBgColor(const std::u16string&) override { return true; }
  std::int32_t getHeight() override { return 0; }
  bool setHeight(const std::u16string&) override { return true; }
  bool alwaysFalse() override { return false; }
  bool setTitle(const std::u16string&) override { return true; }
  bool setTitleUnicode(const std::u16string&) override { return true; }
  std::u16string getTitle() override { return {}; }
  bool isVisible() override { return false; }
  bool setVisible(const std::u16string&) override { return true; }
  std::int32_t getWidth() override { return 0; }
  bool setWidth(const std::u16string&) override { return true; }
  std::u16string getWindowState() override { return {}; }
  std::int32_t getX() override { return 0; }
  bool setX(const std::u16string&) override { return true; }
  std::int32_t getY() override { return 0; }
  bool setY(const std::u16string&) override { return true; }
  bool setMaximizeBox(bool) override { return true; }
  bool setMinimizeBox(bool) override { return true; }
  bool setSystemMenu(bool) override { return true; }
  bool close() override { return true; }
  bool setStyle(const std::u16string&) override { return true; }
  bool noOpC(const std::u16string&) override { return true; }
  bool setDragMode(const std::u16string&) override { return true; }
  std::int32_t testModeWordA(const std::u16string&) override { return 0; }
  std::int32_t testModeWordB(const std::u16string&) override { return 0; }
  bool setVariable(const std::u16string&, const std::u16string&) override { return true; }
  bool setScaleMode(std::int32_t) override { return true; }
  bool setAlignMode(std::int32_t) override { return true; }
  std::u16string getVariable(const std::u16string&) override { return {}; }
  bool loadMovie(std::int32_t, const std::u16string&) override { return true; }
  bool setBaseChecked(const std::u16string&) override { return true; }
  bool setVariableChecked(const std::u16string&, const std::u16string&) override { return true; }
  bool enableExitHandler() override { return true; }
  bool addMainMenuSeparator(const std::u16string&) override { return true; }
  bool addMainMenu(const std::u16string&) override { return true; }
  bool addMainMenuItem(const std::u16string&, const std::u16string&) override { return true; }
  bool setMainMenuItemChecked(const std::u16string&, const std::u16string&, bool) override {
    return true;
  }
  bool setMainMenuItemEnabled(const std::u16string&, const std::u16string&, bool) override {
    return true;
  }
  bool setMainMenuItemVisible(const std::u16string&, const std::u16string&, bool) override {
    return true;
  }
  bool removeMainMenu(const std::u16string&) override { return true; }
  bool removeMainMenuItem(const std::u16string&, const std::u16string&) override { return true; }
  const std::u16string* setMainMenuMode(const std::u16string&) override { return &menuMode_; }
  bool removeTrayIcon() override { return true; }
  bool addTrayMenuSeparator() override { return true; }
  bool addTrayMenuItem(const std::u16string&) override { return true; }
  bool setTrayMenuItemChecked(const std::u16string&, bool) override { return true; }
  bool setTrayMenuItemEnabled(const std::u16string&, bool) override { return true; }
  bool setTrayMenuItemVisible(const std::u16string&, bool) override { return true; }
  bool removeTrayMenuItem(const std::u16string&) override { return true; }
  bool setTrayIcon(const std::u16string&) override { return true; }
  bool showBalloon(const std::u16string&, const std::u16string&, const std::u16string&,
                   std::int32_t, const std::u16string&) override {
    return true;
  }
  bool showTrayIcon() override { return true; }
  const std::u16string* setTrayMenuMode(const std::u16string&) override { return &menuMode_; }
  bool setTrayTooltip(const std::u16string&) override { return true; }
  bool disableContextMenu() override { return true; }
  bool enableContextMenu() override { return true; }
  bool addContextMenuSeparator() override { return true; }
  bool addContextMenuItem(const std::u16string&) override { return true; }
  bool setContextMenuItemChecked(const std::u16string&, bool) override { return true; }
  bool setContextMenuItemEnabled(const std::u16string&, bool) override { return true; }
  bool setContextMenuItemVisible(const std::u16string&, bool) override { return true; }
  bool removeContextMenuItem(const std::u16string&) override { return true; }
  const std::u16string* setContextMenuMode(const std::u16string&) override { return &menuMode_; }
  const std::u16string* appMenuModeA() override { return &menuMode_; }
  const std::u16string* setAppMenuModeA(const std::u16string&) override { return &menuMode_; }
  const std::u16string* appMenuModeB() override { return &menuMode_; }
  const std::u16string* setAppMenuModeB(const std::u16string&) override { return &menuMode_; }
  bool setMouseMoveExits(bool) override { return true; }
  bool setKeyPressExits(bool) override { return true; }
  bool sendInvokeRequest(const std::u16string&) override { return true; }
  bool setCallFunctionVariable(const std::u16string&, const std::u16string&) override {
    return true;
  }

 private:
  std::int32_t id_;
  std::u16string menuMode_;
};

}  // namespace orv::testing
