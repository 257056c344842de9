#include <dlfcn.h>

#include "util/system/DynamicLibrary.h"
#include "util/text/Utf8.h"

namespace orv {

void* DynamicLibrary::openLibrary(const std::u16string& path) {
  // Every symbol is bound at load, as Windows does, so a library with a
  // missing dependency fails here rather than at its first call.
  return dlopen(text::utf16ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* DynamicLibrary::findSymbol(void* handle, const char* name) { return dlsym(handle, name); }

bool DynamicLibrary::closeLibrary(void* handle) { return dlclose(handle) == 0; }

}  // namespace orv
