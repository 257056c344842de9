#pragma once

#include <filesystem>
#include <string>

namespace orv::pack {

// Paths travel through the manifest, the command line and messages as UTF-8;
// a plain std::string would be taken in the ANSI code page on Windows.
inline std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace orv::pack
