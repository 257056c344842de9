#pragma once

#include <string>

#include "bridge/ModuleRegistry.h"

namespace orv::bridge {

// The declaration of the orv script classes that a movie's library builds
// its objects from: the extension modules first, then the fixed classes with
// their properties, the host's paths and screen size filled in.
std::u16string buildApiDeclaration(const ModuleRegistry::ModuleMap& modules,
                                   const HostEnvironment* host);

}  // namespace orv::bridge
