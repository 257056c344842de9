#pragma once

#include <orv/PluginExports.h>
#include <orv/RuntimeModule.h>

#include <cstdint>
#include <vector>

#include "util/system/DynamicLibrary.h"

namespace orv {

// One loaded runtime-module library (.ovd) and the module instances it
// handed out. The instances live inside the library; this object only refers
// to them.
class PluginLibrary : public DynamicLibrary {
 public:
  // Asks the library for its instances, index 0 up to its count. False when
  // an export is missing or an instance pointer is null; a count of 0 or
  // less gives no instances.
  bool collectInstances();

  const std::vector<RuntimeModule*>& instances() const { return instances_; }

  // releaseMethods() on every instance, in index order.
  void releaseInstances();

 private:
  // Each export is resolved on first use and then kept.
  GetNumPluginsFunction numPluginsExport();
  GetPluginInstanceFunction pluginInstanceExport();

  GetNumPluginsFunction getNumPlugins_ = nullptr;
  GetPluginInstanceFunction getPluginInstance_ = nullptr;
  std::vector<RuntimeModule*> instances_;
};

}  // namespace orv
