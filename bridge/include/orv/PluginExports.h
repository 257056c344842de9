#pragma once

#include <orv/RuntimeModule.h>

#include <cstdint>

// The two functions every runtime-module library (.ovd) exports. They use
// C linkage and the C calling convention, so that their names stay
// undecorated in the export table ("GetNumPlugins", "GetPluginInstance") and
// the caller removes the argument from the stack.
#ifdef _WIN32
#define ORV_PLUGIN_CALL __cdecl
#define ORV_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define ORV_PLUGIN_CALL
#define ORV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace orv {

// How many module instances the library holds.
using GetNumPluginsFunction = std::int32_t(ORV_PLUGIN_CALL*)();
// The instance with that index, from 0. The library owns it and keeps it
// alive for as long as it is loaded; null refuses the library.
using GetPluginInstanceFunction = RuntimeModule*(ORV_PLUGIN_CALL*)(std::int32_t index);

inline constexpr const char* kGetNumPluginsExport = "GetNumPlugins";
inline constexpr const char* kGetPluginInstanceExport = "GetPluginInstance";

}  // namespace orv
