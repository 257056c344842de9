#pragma once

#include <string>

namespace orv {

// One loaded shared library (a DLL on Windows). The object frees the library
// it loaded when it is unloaded or destroyed, unless the handle is borrowed:
// then it belongs to someone else and is never freed here. Runtime-module
// libraries derive from it.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  virtual ~DynamicLibrary();

  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Frees the library held (unless borrowed; a failure to free gives false),
  // then loads the one at path. The new handle is owned by this object.
  bool load(const std::u16string& path);

  // The address of an export, null when it is absent or nothing is loaded.
  void* symbol(const char* name) const;

  // True when borrowed or nothing is loaded; otherwise frees the library,
  // forgets the handle and says whether the system freed it.
  bool unload();

  // Takes a handle that someone else loaded and frees: this object uses it but
  // never frees it. Whatever this object owned before is freed first.
  void borrow(void* handle);

  bool isBorrowed() const { return borrowed_; }
  bool isLoaded() const { return handle_ != nullptr; }
  void* handle() const { return handle_; }

 private:
  // The platform's load, look-up and free (DynamicLibrary_win32.cpp,
  // DynamicLibrary_posix.cpp).
  static void* openLibrary(const std::u16string& path);
  static void* findSymbol(void* handle, const char* name);
  static bool closeLibrary(void* handle);

  bool borrowed_ = false;
  void* handle_ = nullptr;
};

}  // namespace orv
