/*
 * Sends kiosk commands through the module registry and checks which key-locking calls come out.
 * The fixture gives the application a recording library and a scratch temporary folder, then
 * initialises and registers the module, so a dispatched command ends up as text lines in the
 * shared log. Taking the log also empties it, so a later check sees just the calls made since.
 */
#include <filesystem>

#include "modules/kiosk/KioskModule.h"
#include "tests/native/modules/ModuleFixture.h"
#include "tests/native/system/ScratchFolder.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;

// A key-locking library that records its calls, and the working directory
// at each install call.
class RecordingKeyLock : public KeyLockLibrary {
 public:
  explicit RecordingKeyLock(Strings& log) : log_(log) {}
  void disableKey(WindowHandle window, std::uint32_t key, std::uint32_t modifiers,
                  bool disable) override {
    log_.push_back("wlDisableKey " + std::to_string(reinterpret_cast<std::uintptr_t>(window)) +
                   " " + std::to_string(key) + " " + std::to_string(modifiers) + " " +
                   (disable ? "1" : "0"));
  }
  void disableItem(std::uint32_t item, bool disable) override {
    log_.push_back("wlDisableItem " + std::to_string(item) + " " + (disable ? "1" : "0"));
  }
  // The query is logged too, so a test can see the module ask before it acts. The answer follows
  // the last install or uninstall call.
  bool isGinaInstalled() override {
    log_.push_back("wlIsGinaInstalled");
    return installed;
  }
  void installGina(std::uint32_t code) override {
    log_.push_back("wlInstallGina " + std::to_string(code));
    // Sampled during the call, because the module switches directory just for the install and has
    // switched back by the time a test could look.
    directoryAtInstall = SystemHelper::instance().currentDirectory();
    installed = true;
  }
  void uninstallGina(std::uint32_t code) override {
    log_.push_back("wlUninstallGina " + std::to_string(code));
    installed = false;
  }

  bool installed = false;
  std::u16string directoryAtInstall;

 private:
  Strings& log_;
};

class Kiosk : public ModuleFixture {
 protected:
  Kiosk() {
    // Must come before use(), since the module does not initialise without a library. The closing
    // takeLog drops whatever initialising has logged.
    app.setKioskLibrary(&library);
    app.setTemporaryFolder(scratch.path().u16string());
    use(module);
    takeLog();
  }
  std::string kiosk(const char16_t* method, const std::u16string& formId = u"0") {
    return call(std::u16string(u"orv.Application.Kiosk.") + method, {u"ignored"}, formId);
  }

  ScratchFolder scratch;
  RecordingKeyLock library{log};
  KioskModule module{app};
};

// The 24 methods are the 20 in the table plus the four for Ctrl+Alt+Del and the login screen,
// tested below. Commands come from form 1, whose recorded window is 0x1000 + 1 = 4097. Only
// disableAltEsc passes that window on; the other key calls, enableAltEsc included, pass 0.
TEST_F(Kiosk, EachMethodMakesItsOneCall) {
  EXPECT_EQ(module.methods().size(), 24u);
  struct Case {
    const char16_t* method;
    std::string call;
  };
  const Case cases[] = {
      {u"disableAltEsc", "wlDisableKey 4097 27 1 1"},
      {u"disableAltF4", "wlDisableKey 0 115 1 1"},
      {u"disableAltTab", "wlDisableKey 0 9 1 1"},
      {u"disableAppKey", "wlDisableKey 0 93 0 1"},
      {u"disableCtrlEsc", "wlDisableKey 0 27 2 1"},
      {u"disableRMouseButton", "wlDisableKey 0 2 0 1"},
      {u"disableWinKey", "wlDisableKey 0 0 8 1"},
      {u"disableWindowsDesktop", "wlDisableItem 2 1"},
      {u"disableWindowsStartButton", "wlDisableItem 3 1"},
      {u"disableWindowsTaskbar", "wlDisableItem 5 1"},
      {u"enableAltEsc", "wlDisableKey 0 27 1 0"},
      {u"enableAltF4", "wlDisableKey 0 115 1 0"},
      {u"enableAltTab", "wlDisableKey 0 9 1 0"},
      {u"enableAppKey", "wlDisableKey 0 93 0 0"},
      {u"enableCtrlEsc", "wlDisableKey 0 27 2 0"},
      {u"enableRMouseButton", "wlDisableKey 0 2 0 0"},
      {u"enableWinKey", "wlDisableKey 0 0 8 0"},
      {u"enableWindowsDesktop", "wlDisableItem 2 0"},
      {u"enableWindowsStartButton", "wlDisableItem 3 0"},
      {u"enableWindowsTaskbar", "wlDisableItem 5 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kiosk(c.method, u"1"), "") << u8(c.method);
    EXPECT_EQ(takeLog(), Strings{c.call}) << u8(c.method);
  }
}

TEST_F(Kiosk, CtrlAltDelNeedsTheLoginComponent) {
  kiosk(u"disableCtrlAltDel");
  kiosk(u"enableCtrlAltDel");
  // With no login component installed, both methods stop after the query and lock or unlock
  // nothing.
  EXPECT_EQ(takeLog(), (Strings{"wlIsGinaInstalled", "wlIsGinaInstalled"}));

  const std::u16string before = SystemHelper::instance().currentDirectory();
  kiosk(u"installLoginScreen");
  EXPECT_EQ(takeLog(), (Strings{"wlIsGinaInstalled", "wlInstallGina 25"}));
  // Compares the folders themselves rather than their spelling, so a differently written path to
  // the scratch folder still matches.
  EXPECT_TRUE(std::filesystem::equivalent(library.directoryAtInstall, scratch.path()));
  EXPECT_EQ(SystemHelper::instance().currentDirectory(), before);

  // Now that the component is installed, a second install stops at the query. Each of the five
  // calls asks first, and three go on to act: lock, unlock and the first uninstall. The second
  // uninstall finds nothing installed.
  kiosk(u"installLoginScreen");
  kiosk(u"disableCtrlAltDel");
  kiosk(u"enableCtrlAltDel");
  kiosk(u"uninstallLoginScreen");
  kiosk(u"uninstallLoginScreen");
  EXPECT_EQ(takeLog(),
            (Strings{"wlIsGinaInstalled", "wlIsGinaInstalled", "wlDisableKey 0 46 3 1",
                     "wlIsGinaInstalled", "wlDisableKey 0 46 3 0", "wlIsGinaInstalled",
                     "wlUninstallGina 26", "wlIsGinaInstalled"}));
  EXPECT_EQ(SystemHelper::instance().currentDirectory(), before);
}

TEST_F(Kiosk, WithoutTheLibraryTheModuleRefuses) {
  app.setKioskLibrary(nullptr);
  // A fresh module is needed, as the fixture's own one was already initialised with a library.
  KioskModule refused(app);
  EXPECT_FALSE(refused.initialise());
  EXPECT_TRUE(refused.methods().empty());
}

}  // namespace
}  // namespace orv
