// The registry's part in runtime-module libraries: loading them, the poll
// thread that ticks the modules, and their release at shutdown.
#include <algorithm>

#include "bridge/ModuleRegistry.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

constexpr std::u16string_view kLibraryExtension = u".ovd";

std::u16string withSeparator(const std::u16string& folder) {
  if (!folder.empty() && (folder.back() == kPathSeparator || folder.back() == u'/')) return folder;
  return folder + kPathSeparator;
}

// The Windows search also matches "*.ovd" against short 8.3 names, so
// "notes.ovdx" would be listed; only names that really end in ".ovd" count.
bool hasLibraryExtension(std::u16string_view name) {
  if (name.size() < kLibraryExtension.size()) return false;
  const std::u16string_view end = name.substr(name.size() - kLibraryExtension.size());
  return std::equal(end.begin(), end.end(), kLibraryExtension.begin(), [](char16_t a, char16_t b) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return lower(a) == b;
  });
}

// releaseMethods() on the first `count` instances, while their code is still
// mapped.
void releaseFirst(const std::vector<RuntimeModule*>& instances, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) instances[i]->releaseMethods();
}

}  // namespace

bool ModuleRegistry::loadModuleDirectory(const std::u16string& folder) {
  const std::u16string prefix = withSeparator(folder);
  std::vector<std::u16string> names;
  SystemHelper::instance().listFiles(prefix + u"*.ovd", names);
  std::erase_if(names, [](const std::u16string& name) { return !hasLibraryExtension(name); });
  if (names.empty()) return false;
  for (const std::u16string& name : names) {
    if (!loadPluginLibrary(prefix + name)) return false;
  }
  return pollThread_.start([this] { pollPass(); });
}

bool ModuleRegistry::loadPluginLibrary(const std::u16string& path) {
  auto library = std::make_unique<PluginLibrary>();
  // On every failure below the library object goes out of scope, which
  // unloads the DLL.
  if (!library->load(path) || !library->collectInstances()) return false;

  // Every instance must accept before any is registered: a module of a
  // library that is unloaded again must not stay reachable.
  const std::vector<RuntimeModule*>& instances = library->instances();
  for (std::size_t i = 0; i < instances.size(); ++i) {
    if (!instances[i]->initialise()) {
      releaseFirst(instances, i + 1);
      return false;
    }
  }
  for (RuntimeModule* module : instances) {
    module->setRegistry(this);
    registerModule(module->name(), module);
  }
  libraries_.push_back(std::move(library));
  return true;
}

void ModuleRegistry::pollPass() {
  if (!pollEnabled_) return;
  for (const auto& [name, module] : modules_) {
    if (module) module->tick();
  }
}

void ModuleRegistry::stopPollThread() { pollThread_.stop(); }

void ModuleRegistry::shutdown() {
  stopPollThread();
  for (std::unique_ptr<PluginLibrary>& library : libraries_) {
    library->releaseInstances();
    library->unload();
    library.reset();
  }
  libraries_.clear();
  modules_.clear();
  forms_.clear();
}

}  // namespace orv
