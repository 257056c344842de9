#include "bridge/PluginLibrary.h"

namespace orv {

GetNumPluginsFunction PluginLibrary::numPluginsExport() {
  if (!getNumPlugins_)
    getNumPlugins_ = reinterpret_cast<GetNumPluginsFunction>(symbol(kGetNumPluginsExport));
  return getNumPlugins_;
}

GetPluginInstanceFunction PluginLibrary::pluginInstanceExport() {
  if (!getPluginInstance_) {
    getPluginInstance_ =
        reinterpret_cast<GetPluginInstanceFunction>(symbol(kGetPluginInstanceExport));
  }
  return getPluginInstance_;
}

bool PluginLibrary::collectInstances() {
  instances_.clear();
  GetNumPluginsFunction count = numPluginsExport();
  if (!count) return false;
  const std::int32_t total = count();
  // The list grows one instance at a time: a count the library cannot back
  // with instances ends at its first null, not in a huge allocation.
  for (std::int32_t index = 0; index < total; ++index) {
    GetPluginInstanceFunction instance = pluginInstanceExport();
    if (!instance) return false;
    RuntimeModule* module = instance(index);
    if (!module) return false;
    instances_.push_back(module);
  }
  return true;
}

void PluginLibrary::releaseInstances() {
  for (RuntimeModule* module : instances_) module->releaseMethods();
}

}  // namespace orv
