#include <gtest/gtest.h>

#include "bridge/BuiltInModules.h"
#include "bridge/ModuleRegistry.h"
#include "tests/native/bridge/StandInModule.h"
#include "tests/native/bridge/TextForTests.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;

class BuiltIns : public ::testing::Test {
 protected:
  // The log is attached before a test body runs; the modules are members and share the one vector,
  // so its order is the order of initialisation across them.
  BuiltIns() {
    for (StandInModule* module : {&application, &kiosk, &library, &screensaver, &timer}) {
      module->initialiseLog = &initialised;
    }
  }

  BuiltInModules set() { return {&application, &kiosk, &library, &screensaver, &timer}; }

  std::vector<MethodCall> calls;
  std::vector<std::u16string> initialised;
  StandInModule application{u"orv.Application", {{u"exit", u"built-in"}}, calls};
  StandInModule kiosk{u"orv.Application.Kiosk", {}, calls};
  StandInModule library{u"orv.Application.Library", {}, calls};
  StandInModule screensaver{u"orv.Application.Screensaver", {}, calls};
  StandInModule timer{u"orv.Application.Timer", {}, calls};
  ModuleRegistry registry;
};

// The additional module takes its place by name and is not appended: Kiosk comes before Library,
// Screensaver between Library and Timer.
TEST_F(BuiltIns, AreRegisteredInOrderWithTheProjectTypesModule) {
  struct Case {
    std::int32_t projectType;
    Strings order;
  };
  const Case cases[] = {
      {0, {"orv.Application", "orv.Application.Library", "orv.Application.Timer"}},
      {HostEnvironment::kScreensaverProject,
       {"orv.Application", "orv.Application.Library", "orv.Application.Screensaver",
        "orv.Application.Timer"}},
      {HostEnvironment::kKioskProject,
       {"orv.Application", "orv.Application.Kiosk", "orv.Application.Library",
        "orv.Application.Timer"}},
  };
  for (const Case& c : cases) {
    // A name already taken keeps its first module, so a reused registry would hide what this case
    // adds. The log outlives the loop pass and has to be emptied too.
    ModuleRegistry fresh;
    initialised.clear();
    EXPECT_TRUE(registerBuiltInModules(fresh, set(), c.projectType));
    EXPECT_EQ(u8(initialised), c.order) << c.projectType;
    EXPECT_EQ(fresh.modules().size(), c.order.size());
  }
}

// The refusing module appears in the log because it was asked, but it does not enter the registry.
// Timer comes after it and is not even asked.
TEST_F(BuiltIns, AModuleThatRefusesFailsTheRegistration) {
  library.refuse = true;
  EXPECT_FALSE(registerBuiltInModules(registry, set(), 0));
  EXPECT_EQ(u8(initialised), (Strings{"orv.Application", "orv.Application.Library"}));
  EXPECT_EQ(registry.modules().count(u"orv.Application.Library"), 0u);
  EXPECT_EQ(registry.modules().count(u"orv.Application.Timer"), 0u);

  BuiltInModules missing = set();
  missing.timer = nullptr;
  // Library accepts again, which leaves the null timer as the cause of the failure.
  library.refuse = false;
  EXPECT_FALSE(registerBuiltInModules(registry, missing, 0));
}

// An occupied name does not count as a failure: registration still returns true, and the pointer
// under that name is the plug-in's.
TEST_F(BuiltIns, ALibraryModuleOfTheSameNameKeepsItsPlace) {
  StandInModule plugin(u"orv.Application", {{u"exit", u"plug-in"}}, calls);
  plugin.initialise();
  registry.registerModule(plugin.name(), &plugin);
  EXPECT_TRUE(registerBuiltInModules(registry, set(), 0));
  EXPECT_EQ(registry.modules().at(u"orv.Application"), &plugin);
}

}  // namespace
}  // namespace orv
