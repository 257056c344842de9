#pragma once

#include "bridge/BuiltInModules.h"

namespace orv {

class ApplicationServices;
class ModuleRegistry;
class TimerModule;

// The process-wide instances of the built-in modules, made on first use for
// the application and destroyed at process exit. Hand the result to
// registerBuiltInModules.
BuiltInModules builtInModules(ApplicationServices& app, ModuleRegistry& registry);

// The timer module of those instances; the application shuts its timers down
// before it destroys the forms.
TimerModule& builtInTimerModule(ModuleRegistry& registry);

}  // namespace orv
