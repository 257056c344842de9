#pragma once

#include <windows.h>

#include <orv/ArgList.h>

#include <filesystem>
#include <string>

#include "bridge/ModuleRegistry.h"
#include "tests/native/system/ScratchFolder.h"
#include "util/text/WideCast.h"

namespace orv::testing {

// A test library of libraries/ (see CMakeLists.txt), by its name.
inline std::filesystem::path builtLibrary(const std::string& name) {
  return std::filesystem::path(PLUGIN_LIBRARY_DIR) / (name + ".ovd");
}

inline std::filesystem::path copyLibrary(const std::filesystem::path& from,
                                         const std::filesystem::path& folder,
                                         const std::string& asName) {
  std::filesystem::path to = folder / asName;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// Whether the DLL at that path is mapped into this process.
inline bool isMapped(const std::filesystem::path& path) {
  return GetModuleHandleW(path.wstring().c_str()) != nullptr;
}

// The file a loaded library was mapped from.
inline std::filesystem::path mappedFrom(const DynamicLibrary& library) {
  wchar_t name[MAX_PATH];
  const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(library.handle()), name, MAX_PATH);
  return std::filesystem::path(std::wstring(name, length));
}

// Runs a module's method directly (for the form given, if any) and returns its text; "(none)"
// when the module or the method does not exist.
inline std::u16string callModule(const ModuleRegistry& registry, const std::u16string& module,
                                 const std::u16string& method, ArgList arguments = {},
                                 FormBase* form = nullptr) {
  const auto found = registry.modules().find(module);
  if (found == registry.modules().end()) return u"(none)";
  ModuleMethod* target = found->second->findMethod(method);
  if (!target) return u"(none)";
  const char16_t* answer = target->invoke(form, &arguments);
  return answer ? answer : u"";
}

// What the test libraries noted of their release and unloading since the
// last call.
inline std::u16string takePluginLog() {
  wchar_t buffer[4096];
  const DWORD length = GetEnvironmentVariableW(L"ORV_TEST_PLUGIN_LOG", buffer, 4096);
  SetEnvironmentVariableW(L"ORV_TEST_PLUGIN_LOG", nullptr);
  return length > 0 && length < 4096 ? text::fromWide(buffer, length) : u"";
}

inline bool quitEventExists() {
  const std::u16string name = PollThread::quitEventName(GetCurrentProcessId());
  HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, text::wide(name));
  if (!event) return false;
  CloseHandle(event);
  return true;
}

}  // namespace orv::testing
