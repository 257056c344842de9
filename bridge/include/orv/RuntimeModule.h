#pragma once

#include <orv/ModuleHost.h>
#include <orv/ModuleMethod.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace orv {

// One script class of the orv namespace, e.g. "orv.Application.Timer". The
// host's built-in modules and the modules of runtime-module libraries derive
// from it; its virtual operations and their order are shared with the host,
// so they never change.
class RuntimeModule {
 public:
  using MethodTable = std::map<std::u16string, std::unique_ptr<ModuleMethod>>;

  RuntimeModule(std::u16string author, std::u16string version, std::u16string name)
      : author_(std::move(author)), version_(std::move(version)), name_(std::move(name)) {}
  RuntimeModule(const RuntimeModule&) = delete;
  RuntimeModule& operator=(const RuntimeModule&) = delete;

  // Deletes the methods. A derived class's releaseMethods() cannot run from a
  // base destructor, so this one is called by name.
  virtual ~RuntimeModule() { RuntimeModule::releaseMethods(); }

  // Creates the module's methods with addMethod; false refuses the module.
  virtual bool initialise() = 0;

  // Deletes every method and empties the table.
  virtual void releaseMethods() { methods_.clear(); }

  // Called about every 40 ms from the registry's poll thread, concurrently
  // with invoke() on the UI thread.
  virtual void tick() = 0;

  // Adds a method under its name. When the name is taken, the first method
  // stays and the newcomer is destroyed; the result says whether it was added.
  bool addMethod(std::unique_ptr<ModuleMethod> method) {
    if (!method) return false;
    std::u16string key = method->name();
    return methods_.try_emplace(std::move(key), std::move(method)).second;
  }

  // The method of that exact name, or null.
  ModuleMethod* findMethod(const std::u16string& name) const {
    const auto found = methods_.find(name);
    return found == methods_.end() ? nullptr : found->second.get();
  }

  const std::u16string& author() const { return author_; }
  const std::u16string& version() const { return version_; }
  const std::u16string& name() const { return name_; }
  const MethodTable& methods() const { return methods_; }

  // Null for built-in modules; set when a library's module is registered.
  // What a module may read through it is in <orv/ModuleHost.h>.
  ModuleHost* registry() const { return registry_; }
  void setRegistry(ModuleHost* registry) { registry_ = registry; }

 private:
  std::u16string author_;
  std::u16string version_;
  std::u16string name_;
  MethodTable methods_;
  ModuleHost* registry_ = nullptr;
};

}  // namespace orv
