/*
 * Checks which built-in modules a project type makes available, using the real modules and the
 * real registration function. Registration fills the application's registry, and commands sent
 * afterwards show whether a module is there: it either acts or the user gets an error box, which
 * the fixture logs. The kiosk case also depends on the key-locking library being available.
 */
#include "bridge/BuiltInModules.h"
#include "modules/application/ApplicationModule.h"
#include "modules/kiosk/KioskModule.h"
#include "modules/library/LibraryModule.h"
#include "modules/screensaver/ScreensaverModule.h"
#include "modules/timer/TimerModule.h"
#include "tests/native/modules/ModuleFixture.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;

// Does nothing but count key calls, which is enough to show whether a command reached the kiosk
// module.
class NoKeyLock : public KeyLockLibrary {
 public:
  void disableKey(WindowHandle, std::uint32_t, std::uint32_t, bool) override { ++calls; }
  void disableItem(std::uint32_t, bool) override {}
  bool isGinaInstalled() override { return false; }
  void installGina(std::uint32_t) override {}
  void uninstallGina(std::uint32_t) override {}
  int calls = 0;
};

// The real built-in modules registered for a project type.
class ProjectType : public ModuleFixture {
 protected:
  bool registerFor(std::int32_t projectType) {
    // The library is present for each project type registered here, so a missing kiosk module can
    // only be due to the type.
    app.setKioskLibrary(&keyLock);
    return registerBuiltInModules(app.registry(),
                                  {&application, &kiosk, &library, &screensaver, &timer},
                                  projectType);
  }

  NoKeyLock keyLock;
  ApplicationModule application{app};
  KioskModule kiosk{app};
  LibraryModule library{app};
  ScreensaverModule screensaver;
  TimerModule timer{app.registry()};
};

TEST_F(ProjectType, APlainProjectHasNeitherKioskNorScreensaver) {
  ASSERT_TRUE(registerFor(0));
  takeLog();
  EXPECT_EQ(call(u"orv.Application.Kiosk.disableAltTab"), "");
  EXPECT_EQ(call(u"orv.Application.Screensaver.keyPressExits", {u"true"}), "");
  // The error names the command without its last part: orv.Application.Kiosk.disableAltTab is
  // reported as orv.Application.Kiosk. The reply to the movie stays empty.
  EXPECT_EQ(takeLog(),
            (Strings{"box RUNTIME ERROR: Error: couldn't locate runtime module: "
                     "orv.Application.Kiosk 264",
                     "box RUNTIME ERROR: Error: couldn't locate runtime module: "
                     "orv.Application.Screensaver 264"}));
  EXPECT_EQ(keyLock.calls, 0);
}

TEST_F(ProjectType, AKioskProjectLoadsTheLibraryAndAnswers) {
  ASSERT_TRUE(registerFor(HostEnvironment::kKioskProject));
  EXPECT_EQ(takeLog(), Strings{"loadKioskLibrary"});
  call(u"orv.Application.Kiosk.disableAltTab");
  EXPECT_EQ(keyLock.calls, 1);
}

TEST_F(ProjectType, AKioskProjectWithoutItsLibraryDoesNotStart) {
  // Calls the registration directly, because registerFor would set the library again. The failed
  // module must not stay in the registry either.
  app.setKioskLibrary(nullptr);
  EXPECT_FALSE(registerBuiltInModules(app.registry(),
                                      {&application, &kiosk, &library, &screensaver, &timer},
                                      HostEnvironment::kKioskProject));
  EXPECT_EQ(app.registry().modules().count(KioskModule::kName), 0u);
}

TEST_F(ProjectType, AScreensaverProjectHasTheScreensaverModule) {
  ASSERT_TRUE(registerFor(HostEnvironment::kScreensaverProject));
  takeLog();
  // Sent from the main form, as call uses form 0 by default, so the option is logged by that form.
  call(u"orv.Application.Screensaver.keyPressExits", {u"true"});
  EXPECT_EQ(takeLog(), Strings{"keyPressExits 1"});
}

}  // namespace
}  // namespace orv
