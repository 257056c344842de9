#pragma once

#include <orv/FormBase.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/system/DynamicLibrary.h"

namespace orv {

// The calls that the kiosk module makes into the key-locking library.
class KeyLockLibrary {
 public:
  virtual ~KeyLockLibrary() = default;

  virtual void disableKey(WindowHandle window, std::uint32_t keyCode, std::uint32_t modifiers,
                          bool disable) = 0;
  virtual void disableItem(std::uint32_t item, bool disable) = 0;
  virtual bool isGinaInstalled() = 0;
  virtual void installGina(std::uint32_t code) = 0;
  virtual void uninstallGina(std::uint32_t code) = 0;
};

// The key-locking library as the executable carries it: written into the
// temporary folder, loaded from there, every export resolved.
class KeyLockDll final : public KeyLockLibrary {
 public:
  static constexpr char16_t kFileName[] = u"dwlGina2.dll";
  static constexpr std::size_t kExportCount = 26;
  // In the order they are resolved.
  static const std::array<const char*, kExportCount> kExportNames;

  // Writes the bytes to the folder (created or truncated), loads that file
  // and resolves all exports. False when the file cannot be written in full,
  // cannot be loaded or lacks an export (the library then stays loaded until
  // unload).
  bool load(const void* bytes, std::size_t length, const std::u16string& folder);
  // Frees the library, without calling into it.
  void unload();

  // The file written by load (empty before).
  const std::u16string& path() const { return path_; }
  bool isComplete() const { return complete_; }
  // An export by its index in kExportNames; null when not resolved.
  void* exportAddress(std::size_t index) const { return exports_[index]; }

  void disableKey(WindowHandle window, std::uint32_t keyCode, std::uint32_t modifiers,
                  bool disable) override;
  void disableItem(std::uint32_t item, bool disable) override;
  bool isGinaInstalled() override;
  void installGina(std::uint32_t code) override;
  void uninstallGina(std::uint32_t code) override;

 private:
  template <typename Function>
  Function resolved(const char* name) const;

  DynamicLibrary library_;
  std::u16string path_;
  std::array<void*, kExportCount> exports_{};
  bool complete_ = false;
};

}  // namespace orv
