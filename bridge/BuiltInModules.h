#pragma once

#include <orv/RuntimeModule.h>

#include <cstdint>

namespace orv {

class ModuleRegistry;

// The script classes that the executable implements itself. The modules
// provide the instances (process-wide singletons); the registry only refers
// to them.
struct BuiltInModules {
  RuntimeModule* application = nullptr;
  RuntimeModule* kiosk = nullptr;
  RuntimeModule* library = nullptr;
  RuntimeModule* screensaver = nullptr;
  RuntimeModule* timer = nullptr;
};

// Initialises and registers the built-in modules after the library modules,
// so that a library module of the same name keeps its place. The kiosk
// module exists only in kiosk projects, the screensaver module only in
// screensaver projects. False when a module is missing or refuses to
// initialise; start-up then fails.
bool registerBuiltInModules(ModuleRegistry& registry, const BuiltInModules& modules,
                            std::int32_t projectType);

}  // namespace orv
