#pragma once

// Win32 wide-character calls take wchar_t, which on Windows is the same
// 16-bit unit as char16_t. These casts sit at the call site of each ...W API.
#ifdef _WIN32
#include <string>
#include <string_view>

namespace orv::text {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 unit on Windows");

inline const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* wideBuffer(char16_t* buffer) { return reinterpret_cast<wchar_t*>(buffer); }
inline std::u16string fromWide(const wchar_t* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}
inline std::u16string fromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace orv::text
#endif
