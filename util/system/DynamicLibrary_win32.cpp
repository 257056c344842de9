#include <windows.h>

#include "util/system/DynamicLibrary.h"
#include "util/text/WideCast.h"

namespace orv {

void* DynamicLibrary::openLibrary(const std::u16string& path) {
  return LoadLibraryW(text::wide(path));
}

void* DynamicLibrary::findSymbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

bool DynamicLibrary::closeLibrary(void* handle) {
  return FreeLibrary(static_cast<HMODULE>(handle)) != FALSE;
}

}  // namespace orv
