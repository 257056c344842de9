// A runtime-module library built in a configuration of its own, from the
// installed SDK headers only. Its method "probe" calls every operation of
// the calling form in declaration order, with arguments the host checks, and
// checks what each operation answers; the host records the operations it
// saw. A layout that differs between host and library shows as a wrong
// order, a wrong argument or a wrong answer.
#include <orv/ArgList.h>
#include <orv/FormBase.h>
#include <orv/ModuleMethod.h>
#include <orv/PluginExports.h>
#include <orv/RuntimeModule.h>

#include <cstdint>
#include <memory>
#include <string>

// The sizes the host was built with (docs/sdk.md): a header change that
// moves a member shows here, in the library's own build.
static_assert(sizeof(void*) == 4, "runtime modules are 32-bit x86 libraries");
static_assert(sizeof(std::u16string) == 24);
static_assert(sizeof(orv::ArgList) == 12);
static_assert(sizeof(orv::RuntimeModule::MethodTable) == 24);
static_assert(sizeof(orv::RuntimeModule) == 104);
static_assert(sizeof(orv::ModuleMethod) == 28);
static_assert(sizeof(orv::FormBase) == 4);

namespace {

using orv::InstanceHandle;
using orv::WindowHandle;

class ProbeMethod : public orv::ModuleMethod {
 public:
  // Answers "ok", or the names of the operations whose answers were wrong.
  const char16_t* invoke(orv::FormBase* form, orv::ArgList*) override {
    wrong_.clear();
    callEveryOperation(form);
    return answer(wrong_.empty() ? u"ok" : wrong_);
  }
  std::u16string name() const override { return u"probe"; }

 private:
  void expect(bool right, const char16_t* operation) {
    if (right) return;
    if (!wrong_.empty()) wrong_ += u",";
    wrong_ += operation;
  }

  // Each text argument is the operation's own name, each flag true and each
  // number its position; the host answers every call with the operation's
  // name or its slot number.
  void callEveryOperation(orv::FormBase* form) {
    expect(form->getId() == 1, u"getId");
    expect(form->getWindow() == reinterpret_cast<WindowHandle>(std::intptr_t{2}), u"getWindow");
    expect(form->getInstanceHandle() == reinterpret_cast<InstanceHandle>(std::intptr_t{3}), u"getInstanceHandle");
    expect(form->getPlayerWindow() == reinterpret_cast<WindowHandle>(std::intptr_t{4}), u"getPlayerWindow");
    expect(form->isTopmost(), u"isTopmost");
    expect(std::u16string(form->getTitleText()) == u"getTitleText", u"getTitleText");
    expect(form->setShapeAt(std::u16string(u"setShapeAt"), std::u16string(u"setShapeAt"), std::u16string(u"setShapeAt")), u"setShapeAt");
    expect(form->callMovieFunction(std::u16string(u"callMovieFunction"), std::u16string(u"callMovieFunction"), std::u16string(u"callMovieFunction")), u"callMovieFunction");
    expect(form->invokeMovieFunction(std::u16string(u"invokeMovieFunction"), std::u16string(u"invokeMovieFunction"), std::u16string(u"invokeMovieFunction")), u"invokeMovieFunction");
    expect(form->setSizeLimits(std::u16string(u"setSizeLimits"), std::u16string(u"setSizeLimits"), std::u16string(u"setSizeLimits"), std::u16string(u"setSizeLimits")), u"setSizeLimits");
    expect(form->disableFileDrop(), u"disableFileDrop");
    expect(form->enableFileDrop(), u"enableFileDrop");
    expect(form->gotoFrame(std::u16string(u"gotoFrame")), u"gotoFrame");
    expect(form->gotoLabel(std::u16string(u"gotoLabel")), u"gotoLabel");
    expect(form->hide(), u"hide");
    expect(form->removeShape(), u"removeShape");
    expect(form->setCaptionHidden(std::u16string(u"setCaptionHidden")), u"setCaptionHidden");
    expect(form->maximize(), u"maximize");
    expect(form->minimize(), u"minimize");
    expect(form->restore(), u"restore");
    expect(form->setFocus(), u"setFocus");
    expect(form->setStatusText(std::u16string(u"setStatusText")), u"setStatusText");
    expect(form->shake(std::u16string(u"shake")), u"shake");
    expect(form->show(), u"show");
    expect(form->noOpA(std::u16string(u"noOpA")), u"noOpA");
    expect(form->noOpB(std::u16string(u"noOpB")), u"noOpB");
    expect(form->setShape(std::u16string(u"setShape")), u"setShape");
    expect(form->showModal() == u"showModal", u"showModal");
    expect(form->showStatusBar(), u"showStatusBar");
    expect(form->enableDrag(), u"enableDrag");
    expect(form->disableDrag(), u"disableDrag");
    expect(form->setAlpha(std::u16string(u"setAlpha")), u"setAlpha");
    expect(form->setBase(std::u16string(u"setBase")), u"setBase");
    expect(form->setBgColor(std::u16string(u"setBgColor")), u"setBgColor");
    expect(form->getHeight() == 35, u"getHeight");
    expect(form->setHeight(std::u16string(u"setHeight")), u"setHeight");
    expect(form->alwaysFalse(), u"alwaysFalse");
    expect(form->setTitle(std::u16string(u"setTitle")), u"setTitle");
    expect(form->setTitleUnicode(std::u16string(u"setTitleUnicode")), u"setTitleUnicode");
    expect(form->getTitle() == u"getTitle", u"getTitle");
    expect(form->isVisible(), u"isVisible");
    expect(form->setVisible(std::u16string(u"setVisible")), u"setVisible");
    expect(form->getWidth() == 43, u"getWidth");
    expect(form->setWidth(std::u16string(u"setWidth")), u"setWidth");
    expect(form->getWindowState() == u"getWindowState", u"getWindowState");
    expect(form->getX() == 46, u"getX");
    expect(form->setX(std::u16string(u"setX")), u"setX");
    expect(form->getY() == 48, u"getY");
    expect(form->setY(std::u16string(u"setY")), u"setY");
    expect(form->setMaximizeBox(true), u"setMaximizeBox");
    expect(form->setMinimizeBox(true), u"setMinimizeBox");
    expect(form->setSystemMenu(true), u"setSystemMenu");
    expect(form->close(), u"close");
    expect(form->setStyle(std::u16string(u"setStyle")), u"setStyle");
    expect(form->noOpC(std::u16string(u"noOpC")), u"noOpC");
    expect(form->setDragMode(std::u16string(u"setDragMode")), u"setDragMode");
    expect(form->testModeWordA(std::u16string(u"testModeWordA")) == 57, u"testModeWordA");
    expect(form->testModeWordB(std::u16string(u"testModeWordB")) == 58, u"testModeWordB");
    expect(form->setVariable(std::u16string(u"setVariable"), std::u16string(u"setVariable")), u"setVariable");
    expect(form->setScaleMode(1), u"setScaleMode");
    expect(form->setAlignMode(1), u"setAlignMode");
    expect(form->getVariable(std::u16string(u"getVariable")) == u"getVariable", u"getVariable");
    expect(form->loadMovie(1, std::u16string(u"loadMovie")), u"loadMovie");
    expect(form->setBaseChecked(std::u16string(u"setBaseChecked")), u"setBaseChecked");
    expect(form->setVariableChecked(std::u16string(u"setVariableChecked"), std::u16string(u"setVariableChecked")), u"setVariableChecked");
    expect(form->enableExitHandler(), u"enableExitHandler");
    expect(form->addMainMenuSeparator(std::u16string(u"addMainMenuSeparator")), u"addMainMenuSeparator");
    expect(form->addMainMenu(std::u16string(u"addMainMenu")), u"addMainMenu");
    expect(form->addMainMenuItem(std::u16string(u"addMainMenuItem"), std::u16string(u"addMainMenuItem")), u"addMainMenuItem");
    expect(form->setMainMenuItemChecked(std::u16string(u"setMainMenuItemChecked"), std::u16string(u"setMainMenuItemChecked"), true), u"setMainMenuItemChecked");
    expect(form->setMainMenuItemEnabled(std::u16string(u"setMainMenuItemEnabled"), std::u16string(u"setMainMenuItemEnabled"), true), u"setMainMenuItemEnabled");
    expect(form->setMainMenuItemVisible(std::u16string(u"setMainMenuItemVisible"), std::u16string(u"setMainMenuItemVisible"), true), u"setMainMenuItemVisible");
    expect(form->removeMainMenu(std::u16string(u"removeMainMenu")), u"removeMainMenu");
    expect(form->removeMainMenuItem(std::u16string(u"removeMainMenuItem"), std::u16string(u"removeMainMenuItem")), u"removeMainMenuItem");
    expect(*form->setMainMenuMode(std::u16string(u"setMainMenuMode")) == u"setMainMenuMode", u"setMainMenuMode");
    expect(form->removeTrayIcon(), u"removeTrayIcon");
    expect(form->addTrayMenuSeparator(), u"addTrayMenuSeparator");
    expect(form->addTrayMenuItem(std::u16string(u"addTrayMenuItem")), u"addTrayMenuItem");
    expect(form->setTrayMenuItemChecked(std::u16string(u"setTrayMenuItemChecked"), true), u"setTrayMenuItemChecked");
    expect(form->setTrayMenuItemEnabled(std::u16string(u"setTrayMenuItemEnabled"), true), u"setTrayMenuItemEnabled");
    expect(form->setTrayMenuItemVisible(std::u16string(u"setTrayMenuItemVisible"), true), u"setTrayMenuItemVisible");
    expect(form->removeTrayMenuItem(std::u16string(u"removeTrayMenuItem")), u"removeTrayMenuItem");
    expect(form->setTrayIcon(std::u16string(u"setTrayIcon")), u"setTrayIcon");
    expect(form->showBalloon(std::u16string(u"showBalloon"), std::u16string(u"showBalloon"), std::u16string(u"showBalloon"), 4, std::u16string(u"showBalloon")), u"showBalloon");
    expect(form->showTrayIcon(), u"showTrayIcon");
    expect(*form->setTrayMenuMode(std::u16string(u"setTrayMenuMode")) == u"setTrayMenuMode", u"setTrayMenuMode");
    expect(form->setTrayTooltip(std::u16string(u"setTrayTooltip")), u"setTrayTooltip");
    expect(form->disableContextMenu(), u"disableContextMenu");
    expect(form->enableContextMenu(), u"enableContextMenu");
    expect(form->addContextMenuSeparator(), u"addContextMenuSeparator");
    expect(form->addContextMenuItem(std::u16string(u"addContextMenuItem")), u"addContextMenuItem");
    expect(form->setContextMenuItemChecked(std::u16string(u"setContextMenuItemChecked"), true), u"setContextMenuItemChecked");
    expect(form->setContextMenuItemEnabled(std::u16string(u"setContextMenuItemEnabled"), true), u"setContextMenuItemEnabled");
    expect(form->setContextMenuItemVisible(std::u16string(u"setContextMenuItemVisible"), true), u"setContextMenuItemVisible");
    expect(form->removeContextMenuItem(std::u16string(u"removeContextMenuItem")), u"removeContextMenuItem");
    expect(*form->setContextMenuMode(std::u16string(u"setContextMenuMode")) == u"setContextMenuMode", u"setContextMenuMode");
    expect(*form->appMenuModeA() == u"appMenuModeA", u"appMenuModeA");
    expect(*form->setAppMenuModeA(std::u16string(u"setAppMenuModeA")) == u"setAppMenuModeA", u"setAppMenuModeA");
    expect(*form->appMenuModeB() == u"appMenuModeB", u"appMenuModeB");
    expect(*form->setAppMenuModeB(std::u16string(u"setAppMenuModeB")) == u"setAppMenuModeB", u"setAppMenuModeB");
    expect(form->setMouseMoveExits(true), u"setMouseMoveExits");
    expect(form->setKeyPressExits(true), u"setKeyPressExits");
    expect(form->sendInvokeRequest(std::u16string(u"sendInvokeRequest")), u"sendInvokeRequest");
    expect(form->setCallFunctionVariable(std::u16string(u"setCallFunctionVariable"), std::u16string(u"setCallFunctionVariable")), u"setCallFunctionVariable");  }

  std::u16string wrong_;
};

class ProbeModule : public orv::RuntimeModule {
 public:
  ProbeModule() : RuntimeModule(u"orv tests", u"1.0.0", u"orv.Extensions.LayoutProbe") {}
  bool initialise() override { return addMethod(std::make_unique<ProbeMethod>()); }
  void tick() override {}
};

ProbeModule probeModule;

}  // namespace

ORV_PLUGIN_EXPORT std::int32_t ORV_PLUGIN_CALL GetNumPlugins() { return 1; }

ORV_PLUGIN_EXPORT orv::RuntimeModule* ORV_PLUGIN_CALL GetPluginInstance(std::int32_t index) {
  return index == 0 ? &probeModule : nullptr;
}
