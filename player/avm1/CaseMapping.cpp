#include "player/avm1/CaseMapping.h"

#include <vector>

namespace avm1 {

// Lower case of one code unit for the alphabets with case: Latin (with the
// extended blocks), Greek, Cyrillic, Armenian and full-width Latin.
char16_t lowerCase(char16_t c) {
  auto evenPair = [](char16_t ch) { return static_cast<char16_t>(ch % 2 == 0 ? ch + 1 : ch); };
  auto oddPair = [](char16_t ch) { return static_cast<char16_t>(ch % 2 == 1 ? ch + 1 : ch); };
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c >= 0x100 && c <= 0x137) return evenPair(c);
  if (c >= 0x139 && c <= 0x148) return oddPair(c);
  if (c >= 0x14A && c <= 0x177) return evenPair(c);
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return oddPair(c);
  if (c >= 0x1C4 && c <= 0x1C6) return 0x1C6;
  if (c >= 0x1C7 && c <= 0x1C9) return 0x1C9;
  if (c >= 0x1CA && c <= 0x1CC) return 0x1CC;
  if (c >= 0x1CD && c <= 0x1DC) return oddPair(c);
  if (c >= 0x1DE && c <= 0x1EF) return evenPair(c);
  if (c >= 0x1F1 && c <= 0x1F3) return 0x1F3;
  if (c >= 0x1F8 && c <= 0x21F) return evenPair(c);
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 37);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 63);
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x460 && c <= 0x481) return evenPair(c);
  if (c >= 0x48A && c <= 0x4BF) return evenPair(c);
  if (c >= 0x4C1 && c <= 0x4CE) return oddPair(c);
  if (c >= 0x4D0 && c <= 0x52F) return evenPair(c);
  if (c >= 0x531 && c <= 0x556) return static_cast<char16_t>(c + 48);
  if (c >= 0x1E00 && c <= 0x1E95) return evenPair(c);
  if (c >= 0x1EA0 && c <= 0x1EFF) return evenPair(c);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
  return c;
}


char16_t upperCase(char16_t c) {
  // The inverse of lowerCase, built once; where several capitals share a
  // small letter the first one wins.
  // Heap tables: the first call may come deep inside a script's recursion.
  static const std::vector<char16_t> table = [] {
    std::vector<char16_t> t(0x10000);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char16_t>(i);
    std::vector<bool> taken(0x10000, false);
    for (std::size_t i = 0; i < t.size(); ++i) {
      char16_t lower = lowerCase(static_cast<char16_t>(i));
      if (lower != i && !taken[lower]) {
        t[lower] = static_cast<char16_t>(i);
        taken[lower] = true;
      }
    }
    return t;
  }();
  return table[c];
}

}  // namespace avm1
