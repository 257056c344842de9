#pragma once

// Texts of the module interface are char16_t strings. On Windows wchar_t is
// the same 16-bit UTF-16 unit, so a library hands them to the ...W functions
// of the system with these casts, and takes the system's answers back.
#ifdef _WIN32
#include <cstddef>
#include <string>

namespace orv {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 unit on Windows");

inline const wchar_t* asWide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline const wchar_t* asWide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}
inline std::u16string fromWideText(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace orv
#endif
