#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "player/render/Color.h"
#include "player/render/Geometry.h"
#include "player/render/Renderer.h"
#include "player/text/DeviceFont.h"

namespace orv::text {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  float size = 12;  // the em size, in the caller's units
  render::Rgba color{0, 0, 0, 255};
  TextAlign align = TextAlign::Left;
};

struct PlacedGlyph {
  char32_t codePoint = 0;
  render::Point origin;  // pen position on the baseline, in the caller's units
  size_t source = 0;     // index of its first UTF-16 unit in the laid-out text
};

// Text broken at line ends (CR, LF or CR LF), each line aligned inside a box
// of the given width whose top is y = 0. No wrapping.
struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
};

TextBlock layoutText(const DeviceFont& font, std::u16string_view text, const TextFormat& format,
                     float boxWidth);

// Draws a laid-out block; `toDevice` maps the caller's units to pixels.
// `unitColors`, when given, colours each glyph by its source unit; glyphs
// past its end take the format's colour.
void drawText(render::Renderer& renderer, const DeviceFont& font, const TextBlock& block,
              const TextFormat& format, const render::Matrix& toDevice,
              const render::ColorTransform& transform = {},
              std::span<const render::Rgba> unitColors = {});

}  // namespace orv::text
