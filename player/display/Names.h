#pragma once

#include <string>
#include <string_view>

namespace orv::display {

// Names of instances and exports compare without regard to ASCII
// letter case in movies before SWF 7, exactly from then on.
inline char16_t lowerAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

inline std::u16string loweredAscii(std::u16string_view name) {
  std::u16string out(name);
  for (auto& c : out) c = lowerAscii(c);
  return out;
}

inline bool sameName(std::u16string_view a, std::u16string_view b, bool caseSensitive) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (caseSensitive ? a[i] != b[i] : lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

}  // namespace orv::display
