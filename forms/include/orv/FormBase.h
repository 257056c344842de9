#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A window handle and a module instance handle of the window system, kept
// opaque so that this header builds on every platform.
using WindowHandle = void*;
using InstanceHandle = void*;

// The form as runtime modules see it. Built-in modules and runtime-module
// libraries receive the calling form as a FormBase* and act on it only
// through these operations. Libraries are built separately against this
// declaration, so the operations, their types and their order are fixed:
// never insert, remove or reorder one, and declare nothing else virtual in an
// implementation.
//
// Texts that stand for numbers are read as base-10 integers. Operations that
// return bool without a documented meaning report the window system's success
// value of their last request; callers ignore it.
class FormBase {
 public:
  virtual ~FormBase() = default;

  virtual std::int32_t getId() = 0;
  virtual WindowHandle getWindow() = 0;
  virtual InstanceHandle getInstanceHandle() = 0;
  virtual WindowHandle getPlayerWindow() = 0;
  virtual bool isTopmost() = 0;
  virtual const char16_t* getTitleText() = 0;
  virtual bool setShapeAt(const std::u16string& x, const std::u16string& y,
                          const std::u16string& path) = 0;
  virtual bool callMovieFunction(const std::u16string& name, const std::u16string& text,
                                 const std::u16string& separator) = 0;
  virtual bool invokeMovieFunction(const std::u16string& name, const std::u16string& text,
                                   const std::u16string& separator) = 0;
  virtual bool setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight,
                             const std::u16string& minWidth, const std::u16string& minHeight) = 0;
  virtual bool disableFileDrop() = 0;
  virtual bool enableFileDrop() = 0;
  virtual bool gotoFrame(const std::u16string& frame) = 0;
  virtual bool gotoLabel(const std::u16string& label) = 0;
  virtual bool hide() = 0;
  virtual bool removeShape() = 0;
  virtual bool setCaptionHidden(const std::u16string& hidden) = 0;
  virtual bool maximize() = 0;
  virtual bool minimize() = 0;
  virtual bool restore() = 0;
  virtual bool setFocus() = 0;
  virtual bool setStatusText(const std::u16string& text) = 0;
  virtual bool shake(const std::u16string& count) = 0;
  virtual bool show() = 0;
  virtual bool noOpA(const std::u16string& text) = 0;
  virtual bool noOpB(const std::u16string& text) = 0;
  virtual bool setShape(const std::u16string& path) = 0;
  virtual std::u16string showModal() = 0;
  virtual bool showStatusBar() = 0;
  virtual bool enableDrag() = 0;
  virtual bool disableDrag() = 0;
  virtual bool setAlpha(const std::u16string& alpha) = 0;
  virtual bool setBase(const std::u16string& url) = 0;
  virtual bool setBgColor(const std::u16string& color) = 0;
  virtual std::int32_t getHeight() = 0;
  virtual bool setHeight(const std::u16string& height) = 0;
  virtual bool alwaysFalse() = 0;
  virtual bool setTitle(const std::u16string& title) = 0;
  virtual bool setTitleUnicode(const std::u16string& title) = 0;
  virtual std::u16string getTitle() = 0;
  virtual bool isVisible() = 0;
  virtual bool setVisible(const std::u16string& visible) = 0;
  virtual std::int32_t getWidth() = 0;
  virtual bool setWidth(const std::u16string& width) = 0;
  virtual std::u16string getWindowState() = 0;
  virtual std::int32_t getX() = 0;
  virtual bool setX(const std::u16string& x) = 0;
  virtual std::int32_t getY() = 0;
  virtual bool setY(const std::u16string& y) = 0;
  virtual bool setMaximizeBox(bool enabled) = 0;
  virtual bool setMinimizeBox(bool enabled) = 0;
  virtual bool setSystemMenu(bool enabled) = 0;
  virtual bool close() = 0;
  virtual bool setStyle(const std::u16string& style) = 0;
  virtual bool noOpC(const std::u16string& text) = 0;
  virtual bool setDragMode(const std::u16string& mode) = 0;
  virtual std::int32_t testModeWordA(const std::u16string& mode) = 0;
  virtual std::int32_t testModeWordB(const std::u16string& mode) = 0;
  virtual bool setVariable(const std::u16string& name, const std::u16string& value) = 0;
  virtual bool setScaleMode(std::int32_t mode) = 0;
  virtual bool setAlignMode(std::int32_t mode) = 0;
  virtual std::u16string getVariable(const std::u16string& name) = 0;
  virtual bool loadMovie(std::int32_t layer, const std::u16string& url) = 0;
  virtual bool setBaseChecked(const std::u16string& url) = 0;
  virtual bool setVariableChecked(const std::u16string& name, const std::u16string& value) = 0;
  virtual bool enableExitHandler() = 0;

  virtual bool addMainMenuSeparator(const std::u16string& menu) = 0;
  virtual bool addMainMenu(const std::u16string& menu) = 0;
  virtual bool addMainMenuItem(const std::u16string& menu, const std::u16string& item) = 0;
  virtual bool setMainMenuItemChecked(const std::u16string& menu, const std::u16string& item,
                                      bool checked) = 0;
  virtual bool setMainMenuItemEnabled(const std::u16string& menu, const std::u16string& item,
                                      bool enabled) = 0;
  virtual bool setMainMenuItemVisible(const std::u16string& menu, const std::u16string& item,
                                      bool visible) = 0;
  virtual bool removeMainMenu(const std::u16string& menu) = 0;
  virtual bool removeMainMenuItem(const std::u16string& menu, const std::u16string& item) = 0;
  virtual const std::u16string* setMainMenuMode(const std::u16string& mode) = 0;

  virtual bool removeTrayIcon() = 0;
  virtual bool addTrayMenuSeparator() = 0;
  virtual bool addTrayMenuItem(const std::u16string& item) = 0;
  virtual bool setTrayMenuItemChecked(const std::u16string& item, bool checked) = 0;
  virtual bool setTrayMenuItemEnabled(const std::u16string& item, bool enabled) = 0;
  virtual bool setTrayMenuItemVisible(const std::u16string& item, bool visible) = 0;
  virtual bool removeTrayMenuItem(const std::u16string& item) = 0;
  virtual bool setTrayIcon(const std::u16string& iconPath) = 0;
  virtual bool showBalloon(const std::u16string& title, const std::u16string& text,
                           const std::u16string& icon, std::int32_t timeout,
                           const std::u16string& callback) = 0;
  virtual bool showTrayIcon() = 0;
  virtual const std::u16string* setTrayMenuMode(const std::u16string& mode) = 0;
  virtual bool setTrayTooltip(const std::u16string& text) = 0;

  virtual bool disableContextMenu() = 0;
  virtual bool enableContextMenu() = 0;
  virtual bool addContextMenuSeparator() = 0;
  virtual bool addContextMenuItem(const std::u16string& item) = 0;
  virtual bool setContextMenuItemChecked(const std::u16string& item, bool checked) = 0;
  virtual bool setContextMenuItemEnabled(const std::u16string& item, bool enabled) = 0;
  virtual bool setContextMenuItemVisible(const std::u16string& item, bool visible) = 0;
  virtual bool removeContextMenuItem(const std::u16string& item) = 0;
  virtual const std::u16string* setContextMenuMode(const std::u16string& mode) = 0;

  virtual const std::u16string* appMenuModeA() = 0;
  virtual const std::u16string* setAppMenuModeA(const std::u16string& mode) = 0;
  virtual const std::u16string* appMenuModeB() = 0;
  virtual const std::u16string* setAppMenuModeB(const std::u16string& mode) = 0;

  virtual bool setMouseMoveExits(bool exits) = 0;
  virtual bool setKeyPressExits(bool exits) = 0;
  virtual bool sendInvokeRequest(const std::u16string& invoke) = 0;
  virtual bool setCallFunctionVariable(const std::u16string& name,
                                       const std::u16string& joined) = 0;
};

}  // namespace orv
