/*
 * Builds each built-in module once, on first use, as a function-local static. The application and
 * registry of the first call are the ones kept, and later calls get the same objects back.
 */
#include "modules/BuiltInModuleSet.h"

#include "modules/application/ApplicationModule.h"
#include "modules/kiosk/KioskModule.h"
#include "modules/library/LibraryModule.h"
#include "modules/screensaver/ScreensaverModule.h"
#include "modules/timer/TimerModule.h"

namespace orv {

TimerModule& builtInTimerModule(ModuleRegistry& registry) {
  static TimerModule timer(registry);
  return timer;
}

BuiltInModules builtInModules(ApplicationServices& app, ModuleRegistry& registry) {
  static ApplicationModule application(app);
  static KioskModule kiosk(app);
  static LibraryModule library(app);
  static ScreensaverModule screensaver;
  // The timer comes through its own accessor, so both functions share one instance.
  return {&application, &kiosk, &library, &screensaver, &builtInTimerModule(registry)};
}

}  // namespace orv
