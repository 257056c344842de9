/*
 * Fills the application module with its methods and carries out the full screen switch. The module
 * owns the switch and lends it to the methods, so its state lasts between script calls.
 */
#include "modules/application/ApplicationModule.h"

#include "modules/ScriptMethod.h"
#include "modules/application/ApplicationMethods.h"

namespace orv {
namespace {

constexpr std::uint32_t kPopupStyle = 0x80000000u;   // WS_POPUP
constexpr std::uint32_t kVisibleStyle = 0x10000000u;  // WS_VISIBLE

}  // namespace

void FullScreenSwitch::apply(const std::u16string& mode) {
  FormBase* mainForm = app_.mainForm();
  if (!mainForm) return;
  if (mode == u"true" && !on_) {
    // The style must be saved before the next line overwrites it, or there would be nothing to
    // return to.
    savedStyle_ = app_.mainWindowStyle();
    app_.setMainWindowStyle(kPopupStyle | kVisibleStyle);
    mainForm->maximize();
    app_.setMainFormTopmost();
    on_ = true;
  } else if (mode == u"false" && on_) {
    mainForm->restore();
    app_.setMainWindowStyle(savedStyle_);
    // Asks for a frame redraw because the restored style can bring back borders and caption.
    app_.clearMainFormTopmost(true);
    on_ = false;
  }
}

ApplicationModule::ApplicationModule(ApplicationServices& app)
    : RuntimeModule(modules::kAuthor, modules::kVersion, kName), app_(app), fullScreen_(app) {}

bool ApplicationModule::initialise() {
  for (auto& method : application::makeMethods(app_, fullScreen_)) addMethod(std::move(method));
  return true;
}

}  // namespace orv
