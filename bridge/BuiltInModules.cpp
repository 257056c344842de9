/*
 * Initialises the executable's own script modules and enters them in the registry in a fixed
 * order, stopping at the first failure; modules entered before it stay registered.
 */
#include "bridge/BuiltInModules.h"

#include "bridge/HostEnvironment.h"
#include "bridge/ModuleRegistry.h"

namespace orv {
namespace {

bool registerOne(ModuleRegistry& registry, RuntimeModule* module) {
  if (!module || !module->initialise()) return false;
  // The result is ignored: a name already taken by a library module still counts as success.
  registry.registerModule(module->name(), module);
  return true;
}

}  // namespace

bool registerBuiltInModules(ModuleRegistry& registry, const BuiltInModules& modules,
                            std::int32_t projectType) {
  const bool kiosk = projectType == HostEnvironment::kKioskProject;
  const bool screensaver = projectType == HostEnvironment::kScreensaverProject;
  return registerOne(registry, modules.application) &&
         (!kiosk || registerOne(registry, modules.kiosk)) &&
         registerOne(registry, modules.library) &&
         (!screensaver || registerOne(registry, modules.screensaver)) &&
         registerOne(registry, modules.timer);
}

}  // namespace orv
