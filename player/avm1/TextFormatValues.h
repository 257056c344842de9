#pragma once
// The character and paragraph format of a stretch of text, as a TextFormat
// object carries it: each property may be unset, which a script reads as
// null and which, applied to text, leaves that property of the text alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avm1 {

struct TextFormatValues {
  std::optional<std::u16string> font;
  std::optional<std::int32_t> size;
  std::optional<std::uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::u16string> url;
  std::optional<std::u16string> target;
  std::optional<std::u16string> align;
  std::optional<std::int32_t> leftMargin;
  std::optional<std::int32_t> rightMargin;
  std::optional<std::int32_t> indent;
  std::optional<std::int32_t> leading;
  std::optional<std::int32_t> blockIndent;
  std::optional<std::vector<std::int32_t>> tabStops;
  std::optional<bool> bullet;
  std::optional<bool> kerning;
  std::optional<double> letterSpacing;

  bool operator==(const TextFormatValues&) const = default;

  // Sets every property that `other` sets.
  void apply(const TextFormatValues& other);
  // Unsets every property on which `other` differs: the format a stretch of
  // differently formatted characters has in common.
  void intersect(const TextFormatValues& other);
};

// What a field created by a script starts with.
TextFormatValues defaultTextFormat();

// A number stored as an integer format property: rounded half to even, and
// the player's "no integer" value for what does not fit.
std::int32_t roundToInt32(double value);

}  // namespace avm1
