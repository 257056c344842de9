#include "player/text/TextLayout.h"

namespace orv::text {

namespace {

struct CodePoint {
  char32_t value;
  size_t source;  // index of its first unit
};

// The code points of UTF-16 text; an unpaired surrogate reads as U+FFFD.
std::vector<CodePoint> codePoints(std::u16string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const size_t source = i;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      out.push_back({0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00),
                     source});
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      out.push_back({0xFFFD, source});
    } else {
      out.push_back({unit, source});
    }
  }
  return out;
}

}  // namespace

TextBlock layoutText(const DeviceFont& font, std::u16string_view text, const TextFormat& format,
                     float boxWidth) {
  TextBlock block;
  const std::vector<CodePoint> chars = codePoints(text);
  const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * format.size;
  float baseline = font.ascent() * format.size;
  size_t lineStart = block.glyphs.size();
  float pen = 0;
  char32_t previous = 0;

  auto endLine = [&] {
    block.width = std::max(block.width, pen);
    float shift = 0;
    if (format.align == TextAlign::Center) shift = (boxWidth - pen) / 2;
    else if (format.align == TextAlign::Right) shift = boxWidth - pen;
    for (size_t i = lineStart; i < block.glyphs.size(); ++i) block.glyphs[i].origin.x += shift;
    block.height = baseline + font.descent() * format.size;
    baseline += lineHeight;
    lineStart = block.glyphs.size();
    pen = 0;
    previous = 0;
  };

  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].value;
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].value == U'\n') ++i;
      endLine();
      continue;
    }
    if (previous) pen += font.kerning(previous, c) * format.size;
    block.glyphs.push_back({c, {pen, baseline}, chars[i].source});
    pen += font.advance(c) * format.size;
    previous = c;
  }
  endLine();
  return block;
}

void drawText(render::Renderer& renderer, const DeviceFont& font, const TextBlock& block,
              const TextFormat& format, const render::Matrix& toDevice,
              const render::ColorTransform& transform, std::span<const render::Rgba> unitColors) {
  for (const PlacedGlyph& glyph : block.glyphs) {
    const render::Path& outline = font.outline(glyph.codePoint);
    if (outline.empty()) continue;
    const render::Paint paint = render::Paint::solid(
        glyph.source < unitColors.size() ? unitColors[glyph.source] : format.color);
    const render::Matrix placement = toDevice *
                                     render::Matrix::translation(glyph.origin.x, glyph.origin.y) *
                                     render::Matrix::scaling(format.size, format.size);
    renderer.fillPath(outline, placement, paint, render::FillRule::NonZero, transform);
  }
}

}  // namespace orv::text
