/*
 * Pairs the manifest's words with the numbers of the project record and looks them up in both
 * directions by a linear search. The arrays stay private here, and the exported tables are spans
 * that point at them, so a new array entry reaches the lookups and the error messages alike.
 */
#include "tools/orvpack/ManifestWords.h"

namespace orv::pack {
namespace words {
namespace {
constexpr Word kProjectTypeWords[] = {{"standard", 0}, {"screensaver", 1}, {"kiosk", 2}};
// The numbers 1 to 3 must agree with the kFormType constants in the header, which the reader
// compares against.
constexpr Word kFormTypeWords[] = {{"plain", 0}, {"alpha", 1}, {"shaped", 2}, {"transparent", 3}};
constexpr Word kWindowStyleWords[] = {{"standard", 0}, {"sizeablestandard", 1}, {"tool", 2},
                                      {"sizeabletool", 3}, {"dialog", 4}, {"borderless", 5}};
constexpr Word kUnitWords[] = {{"pixels", 0}, {"percent", 1}};
constexpr Word kStartStateWords[] = {{"normal", 0}, {"minimized", 1}, {"maximized", 2}};
constexpr Word kScaleWords[] = {
    {"noscale", kScaleNone}, {"exactfit", kScaleExactFit}, {"showall", kScaleShowAll}};
constexpr Word kButtonModeWords[] = {{"send", 0}, {"ignore", 1}, {"drag", 2}};
}  // namespace

const WordTable kProjectTypes{kProjectTypeWords};
const WordTable kFormTypes{kFormTypeWords};
const WordTable kWindowStyles{kWindowStyleWords};
const WordTable kUnits{kUnitWords};
const WordTable kStartStates{kStartStateWords};
const WordTable kScales{kScaleWords};
const WordTable kButtonModes{kButtonModeWords};
}  // namespace words

std::optional<std::int32_t> valueOfWord(WordTable table, std::string_view word) {
  for (const Word& entry : table) {
    if (word == entry.word) return entry.value;
  }
  return std::nullopt;
}

const char* wordOfValue(WordTable table, std::int32_t value) {
  for (const Word& entry : table) {
    if (entry.value == value) return entry.word;
  }
  return nullptr;
}

std::string describeWords(WordTable table) {
  std::string list;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The last word is joined by "or": a table of three reads "send", "ignore" or "drag", and a
    // table of two has no comma.
    if (i > 0) list += i + 1 == table.size() ? " or " : ", ";
    list += '"';
    list += table[i].word;
    list += '"';
  }
  return list;
}

}  // namespace orv::pack
