#include "forms/StyleWords.h"

#include <array>

#include "forms/WindowStyleBits.h"

namespace orv::words {
namespace {

// One row of the setStyle table: the bits it sets and the bits it clears;
// a bit in neither is left as it is.
struct StyleRow {
  std::u16string_view word;
  FrameBits set;
  FrameBits clear;
};

constexpr std::uint32_t kThick = style::kThickFrame;
constexpr std::uint32_t kBorder = style::kBorder;
constexpr std::uint32_t kDialog = style::kDialogFrame;
constexpr std::uint32_t kTool = style::kExToolWindow;

constexpr std::array<StyleRow, 6> kStyleRows = {{
    {u"standard", {kBorder, 0}, {kThick, kTool}},
    {u"sizeablestandard", {kThick | kBorder, 0}, {0, kTool}},
    {u"tool", {kBorder, kTool}, {kThick, 0}},
    {u"sizeabletool", {kThick | kBorder, kTool}, {0, 0}},
    {u"dialog", {kBorder | kDialog, 0}, {kThick, kTool}},
    {u"noborder", {0, 0}, {kThick | kBorder, kTool}},
}};

constexpr std::array<std::u16string_view, 6> kFrameWords = {
    u"standard", u"sizeablestandard", u"tool", u"sizeabletool", u"dialog", u"noborder"};

constexpr std::array<std::u16string_view, 3> kDragWords = {u"send", u"drag", u"ignore"};

}  // namespace

FrameBits restyleFrame(std::u16string_view word, FrameBits current) {
  for (const StyleRow& row : kStyleRows) {
    if (row.word != word) continue;
    current.style = (current.style & ~row.clear.style) | row.set.style;
    current.exStyle = (current.exStyle & ~row.clear.exStyle) | row.set.exStyle;
    break;
  }
  return current;
}

std::optional<SecondaryStyle> secondaryStyle(std::u16string_view word) {
  if (word == u"transparent") return SecondaryStyle{0, true};
  for (std::size_t index = 0; index < kFrameWords.size(); ++index) {
    if (kFrameWords[index] == word) return SecondaryStyle{static_cast<std::int32_t>(index), false};
  }
  return std::nullopt;
}

std::optional<std::int32_t> dragMode(std::u16string_view word) {
  for (std::size_t index = 0; index < kDragWords.size(); ++index) {
    if (kDragWords[index] == word) return static_cast<std::int32_t>(index);
  }
  return std::nullopt;
}

}  // namespace orv::words
