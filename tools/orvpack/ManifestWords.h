#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::pack {

// The words the manifest (and the inspector) uses for the numbered choices of
// the project record.
struct Word {
  const char* word;
  std::int32_t value;
};
using WordTable = std::span<const Word>;

namespace words {
extern const WordTable kProjectTypes;  // standard, screensaver, kiosk
extern const WordTable kFormTypes;     // plain, alpha, shaped, transparent
extern const WordTable kWindowStyles;  // standard ... borderless
extern const WordTable kUnits;         // pixels, percent
extern const WordTable kStartStates;   // normal, minimized, maximized
extern const WordTable kScales;        // noscale, exactfit, showall
extern const WordTable kButtonModes;   // send, ignore, drag
}  // namespace words

// The player scale as the record stores it: two flags.
inline constexpr std::int32_t kScaleNone = 0;
inline constexpr std::int32_t kScaleExactFit = 1;
inline constexpr std::int32_t kScaleShowAll = 2;

// Form types that the rest of the packager looks at.
inline constexpr std::int32_t kFormTypeAlpha = 1;
inline constexpr std::int32_t kFormTypeShaped = 2;
inline constexpr std::int32_t kFormTypeTransparent = 3;

inline constexpr std::int32_t kUnitPercent = 1;

std::optional<std::int32_t> valueOfWord(WordTable table, std::string_view word);
// Null when the value has no word (a record that orvpack did not write).
const char* wordOfValue(WordTable table, std::int32_t value);
// "a, b or c", for error messages.
std::string describeWords(WordTable table);

}  // namespace orv::pack
