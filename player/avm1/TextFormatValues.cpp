/*
 * Merges formats property by property, supplies a format with every property set, and converts
 * numbers for integer properties. Both merges walk the same pairing of members and differ only in
 * the rule they hand to it. An empty optional means unset, so zero, false and empty strings count
 * as set values.
 */
#include "player/avm1/TextFormatValues.h"

#include <cmath>
#include <limits>

namespace avm1 {

namespace {

// Calls fn(member of a, member of b) for every property, in one place so
// that apply and intersect cannot miss one.
template <typename Fn>
void forEachProperty(TextFormatValues& a, const TextFormatValues& b, Fn fn) {
  fn(a.font, b.font);
  fn(a.size, b.size);
  fn(a.color, b.color);
  fn(a.bold, b.bold);
  fn(a.italic, b.italic);
  fn(a.underline, b.underline);
  fn(a.url, b.url);
  fn(a.target, b.target);
  fn(a.align, b.align);
  fn(a.leftMargin, b.leftMargin);
  fn(a.rightMargin, b.rightMargin);
  fn(a.indent, b.indent);
  fn(a.leading, b.leading);
  fn(a.blockIndent, b.blockIndent);
  fn(a.tabStops, b.tabStops);
  fn(a.bullet, b.bullet);
  fn(a.kerning, b.kerning);
  fn(a.letterSpacing, b.letterSpacing);
}

}  // namespace

void TextFormatValues::apply(const TextFormatValues& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  });
}

void TextFormatValues::intersect(const TextFormatValues& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) {
    // Two unset values compare equal and stay unset; set against unset differs and clears. Sizes
    // 12 and 14 leave size unset.
    if (mine != theirs) mine.reset();
  });
}

TextFormatValues defaultTextFormat() {
  TextFormatValues f;
  f.font = u"Times New Roman";
  f.size = 12;
  f.color = 0;
  f.bold = f.italic = f.underline = false;
  f.url = f.target = u"";
  f.align = u"left";
  f.leftMargin = f.rightMargin = f.indent = f.leading = f.blockIndent = 0;
  f.tabStops = std::vector<std::int32_t>{};
  f.bullet = f.kerning = false;
  f.letterSpacing = 0;
  return f;
}

std::int32_t roundToInt32(double value) {
  constexpr std::int32_t kNoInteger = std::numeric_limits<std::int32_t>::min();
  if (std::isnan(value)) return kNoInteger;
  const double rounded = std::nearbyint(value);
  // Checked while still a double, because casting a value outside the int32 range is undefined.
  // Infinities end here too.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return kNoInteger;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace avm1
