/*
 * Lets a script set, for the form it runs in, which input ends the screensaver. The two methods
 * pass the flag on to the form and keep no state themselves.
 */
#include "modules/screensaver/ScreensaverModule.h"

#include "modules/ScriptMethod.h"

namespace orv {
namespace {

using modules::ScriptMethod;

class MouseMoveExitsMethod final : public ScriptMethod {
 public:
  MouseMoveExitsMethod() : ScriptMethod(u"mouseMoveExits") {}
  std::u16string run(FormBase* form, const ArgList& a) override {
    // Only the exact text "true" switches the exit on; any other argument, "TRUE" included,
    // switches it off. A call without an argument or a form leaves the setting as it was.
    if (!a.empty() && form) form->setMouseMoveExits(a[0] == u"true");
    return {};
  }
};

class KeyPressExitsMethod final : public ScriptMethod {
 public:
  KeyPressExitsMethod() : ScriptMethod(u"keyPressExits") {}
  std::u16string run(FormBase* form, const ArgList& a) override {
    if (!a.empty() && form) form->setKeyPressExits(a[0] == u"true");
    return {};
  }
};

}  // namespace

ScreensaverModule::ScreensaverModule() : RuntimeModule(modules::kAuthor, modules::kVersion, kName) {}

bool ScreensaverModule::initialise() {
  addMethod(std::make_unique<MouseMoveExitsMethod>());
  addMethod(std::make_unique<KeyPressExitsMethod>());
  return true;
}

}  // namespace orv
