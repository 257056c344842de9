/*
 * Registers the script methods that switch key combinations and shell items off and on and that
 * install or remove the login component. A script call reaches the run method of one small object,
 * which asks the application services for the key-locking library and forwards fixed values to it.
 * The library is fetched anew at each call, and without one the call does nothing. Scripts get an
 * empty result in every case, so they cannot tell whether a switch took effect. initialise has to
 * load the library before it adds the methods.
 */
#include "modules/kiosk/KioskModule.h"

#include "modules/ScriptMethod.h"
#include "modules/kiosk/KeyLockLibrary.h"
#include "modules/kiosk/WorkingDirectory.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using modules::ScriptMethod;

// Virtual-key codes and modifier sets of the combinations.
constexpr std::uint32_t kRightButton = 0x02;
constexpr std::uint32_t kTab = 0x09;
constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kDelete = 0x2E;
constexpr std::uint32_t kApps = 0x5D;
constexpr std::uint32_t kF4 = 0x73;
constexpr std::uint32_t kNone = 0;
constexpr std::uint32_t kAlt = 1;
constexpr std::uint32_t kCtrl = 2;
// The modifiers combine as bits: Alt 1 and Ctrl 2 give 3.
constexpr std::uint32_t kCtrlAlt = 3;
constexpr std::uint32_t kWin = 8;

// The codes the library expects for installing and removing its login
// component.
constexpr std::uint32_t kInstallCode = 0x19;
constexpr std::uint32_t kUninstallCode = 0x1A;

using KioskMethod = modules::MethodOn<ApplicationServices>;

// The disable and enable methods of one key combination.
class KeySwitchMethod final : public KioskMethod {
 public:
  // One row of the table in initialise. The disable and enable rows of a combination must agree in
  // key and modifiers, or enabling would address a different combination from the one that was
  // disabled.
  struct Combination {
    std::uint32_t key;
    std::uint32_t modifiers;
    bool disable;
    bool passesWindow;  // the calling form's window instead of 0
  };
  KeySwitchMethod(std::u16string name, ApplicationServices& app, Combination combination)
      : KioskMethod(std::move(name), app), combination_(combination) {}
  std::u16string run(FormBase* form, const ArgList&) override {
    KeyLockLibrary* library = target_.kioskLibrary();
    if (!library) return {};
    // The window stays null when the row does not ask for it or when the call comes without a
    // form.
    const WindowHandle window = combination_.passesWindow && form ? form->getWindow() : nullptr;
    // For example, disableAltF4 arrives here as key 0x73 with modifiers 1 and disable true, and
    // enableAltF4 as the same pair with false.
    library->disableKey(window, combination_.key, combination_.modifiers, combination_.disable);
    return {};
  }

 private:
  Combination combination_;
};

// Ctrl+Alt+Del can only be switched while the login component is installed.
class CtrlAltDelMethod final : public KioskMethod {
 public:
  // The key and the modifiers are fixed in run, so only the direction is passed in.
  CtrlAltDelMethod(std::u16string name, ApplicationServices& app, bool disable)
      : KioskMethod(std::move(name), app), disable_(disable) {}
  std::u16string run(FormBase*, const ArgList&) override {
    KeyLockLibrary* library = target_.kioskLibrary();
    // Without the component the call is dropped silently and is not repeated later; a script has
    // to install the component first and then switch the combination.
    if (library && library->isGinaInstalled()) {
      library->disableKey(nullptr, kDelete, kCtrlAlt, disable_);
    }
    return {};
  }

 private:
  bool disable_;
};

// The disable and enable methods of one shell item.
class ItemSwitchMethod final : public KioskMethod {
 public:
  ItemSwitchMethod(std::u16string name, ApplicationServices& app, std::uint32_t item,
                   bool disable)
      : KioskMethod(std::move(name), app), item_(item), disable_(disable) {}
  std::u16string run(FormBase*, const ArgList&) override {
    if (KeyLockLibrary* library = target_.kioskLibrary()) library->disableItem(item_, disable_);
    return {};
  }

 private:
  std::uint32_t item_;
  bool disable_;
};

// Installs the login component unless it is already there. The current directory belongs to the
// whole process, so it is changed only around the library calls and then put back.
class InstallLoginScreenMethod final : public KioskMethod {
 public:
  explicit InstallLoginScreenMethod(ApplicationServices& app)
      : KioskMethod(u"installLoginScreen", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    KeyLockLibrary* library = target_.kioskLibrary();
    if (!library) return {};
    // The library finds the component's files beside itself, in the
    // temporary folder, through the current directory.
    const std::u16string previous = SystemHelper::instance().currentDirectory();
    // The results of both directory changes are ignored, so the installation is attempted even
    // when the temporary folder cannot be entered.
    working_directory::change(target_.temporaryFolder());
    if (!library->isGinaInstalled()) library->installGina(kInstallCode);
    working_directory::change(previous);
    return {};
  }
};

// Removes the login component if it is installed. Unlike the installation, this leaves the current
// directory alone.
class UninstallLoginScreenMethod final : public KioskMethod {
 public:
  explicit UninstallLoginScreenMethod(ApplicationServices& app)
      : KioskMethod(u"uninstallLoginScreen", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    KeyLockLibrary* library = target_.kioskLibrary();
    if (library && library->isGinaInstalled()) library->uninstallGina(kUninstallCode);
    return {};
  }
};

}  // namespace

KioskModule::KioskModule(ApplicationServices& app)
    : RuntimeModule(modules::kAuthor, modules::kVersion, kName), app_(app) {}

bool KioskModule::initialise() {
  // Returning before the first addMethod means that a refused module has registered nothing.
  if (!app_.loadKioskLibrary()) return false;
  using Combination = KeySwitchMethod::Combination;
  // These two helpers create one method object per row; the name given here is the one passed on
  // as the script method's name.
  auto key = [this](const char16_t* name, Combination combination) {
    addMethod(std::make_unique<KeySwitchMethod>(name, app_, combination));
  };
  auto item = [this](const char16_t* name, std::uint32_t shellItem, bool disable) {
    addMethod(std::make_unique<ItemSwitchMethod>(name, app_, shellItem, disable));
  };
  key(u"disableAltEsc", {kEscape, kAlt, true, true});
  key(u"disableAltF4", {kF4, kAlt, true, false});
  key(u"disableAltTab", {kTab, kAlt, true, false});
  key(u"disableAppKey", {kApps, kNone, true, false});
  addMethod(std::make_unique<CtrlAltDelMethod>(u"disableCtrlAltDel", app_, true));
  key(u"disableCtrlEsc", {kEscape, kCtrl, true, false});
  key(u"disableRMouseButton", {kRightButton, kNone, true, false});
  // Key code 0 with the Windows modifier: the row names no key of its own, only the modifier.
  key(u"disableWinKey", {0, kWin, true, false});
  // The item number must be the same in the disable row and in its enable row further down: 2 for
  // the desktop, 3 for the start button, 5 for the taskbar.
  item(u"disableWindowsDesktop", 2, true);
  item(u"disableWindowsStartButton", 3, true);
  item(u"disableWindowsTaskbar", 5, true);
  key(u"enableAltEsc", {kEscape, kAlt, false, false});
  key(u"enableAltF4", {kF4, kAlt, false, false});
  key(u"enableAltTab", {kTab, kAlt, false, false});
  key(u"enableAppKey", {kApps, kNone, false, false});
  addMethod(std::make_unique<CtrlAltDelMethod>(u"enableCtrlAltDel", app_, false));
  key(u"enableCtrlEsc", {kEscape, kCtrl, false, false});
  key(u"enableRMouseButton", {kRightButton, kNone, false, false});
  key(u"enableWinKey", {0, kWin, false, false});
  item(u"enableWindowsDesktop", 2, false);
  item(u"enableWindowsStartButton", 3, false);
  item(u"enableWindowsTaskbar", 5, false);
  addMethod(std::make_unique<InstallLoginScreenMethod>(app_));
  addMethod(std::make_unique<UninstallLoginScreenMethod>(app_));
  return true;
}

}  // namespace orv
