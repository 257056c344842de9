#include "util/system/DynamicLibrary.h"

namespace orv {

DynamicLibrary::~DynamicLibrary() { unload(); }

bool DynamicLibrary::load(const std::u16string& path) {
  if (!unload()) return false;
  // An empty path would give the program itself on some systems.
  handle_ = path.empty() ? nullptr : openLibrary(path);
  // A borrowed handle is simply replaced: the new one is ours.
  borrowed_ = false;
  return handle_ != nullptr;
}

void* DynamicLibrary::symbol(const char* name) const {
  return handle_ && name ? findSymbol(handle_, name) : nullptr;
}

bool DynamicLibrary::unload() {
  if (borrowed_ || !handle_) return true;
  bool freed = closeLibrary(handle_);
  handle_ = nullptr;
  return freed;
}

void DynamicLibrary::borrow(void* handle) {
  unload();
  borrowed_ = true;
  handle_ = handle;
}

}  // namespace orv
