/*
 * Draws text records glyph by glyph and can also spell them out as strings. Both walks carry the
 * font from record to record, since a record states just what changes; drawing carries height,
 * colour and pen position as well. Bounds come from the record's own box through its matrix, not
 * from the glyphs.
 */
#include "player/display/StaticText.h"

namespace orv::display {

StaticText::StaticText(DisplayContext& context, std::shared_ptr<const MovieDefinition> movie,
                       uint16_t id, const TextCharacter& text)
    : DisplayObject(Kind::StaticText, context, std::move(movie), id), record_(text.record) {}

std::vector<std::u16string> StaticText::lines() const {
  std::vector<std::u16string> out;
  const FontCharacter* font = nullptr;
  for (const auto& record : record_->records) {
    if (record.fontId) font = movie().dictionary.findAs<FontCharacter>(*record.fontId);
    // The first record opens a line; later ones do so on a vertical offset, unless the current
    // line is still empty, so repeated moves leave no blank lines.
    if (out.empty() || (record.yOffset && !out.back().empty())) out.emplace_back();
    for (const auto& glyph : record.glyphs)
      if (font && glyph.index < font->codes.size())
        out.back().push_back(static_cast<char16_t>(font->codes[glyph.index]));
  }
  return out;
}

Bounds StaticText::localBounds() const {
  return Bounds::of(record_->bounds).transformed(toRender(record_->matrix));
}

void StaticText::draw(RenderContext& context, const render::Matrix& toDevice,
                      const render::ColorTransform& transform) const {
  const render::Matrix textToDevice = toDevice * toRender(record_->matrix);
  const FontCharacter* font = nullptr;
  double height = 0;
  render::Rgba color{0, 0, 0, 255};
  double x = 0, y = 0;
  for (const auto& record : record_->records) {
    if (record.fontId) {
      font = movie().dictionary.findAs<FontCharacter>(*record.fontId);
      // The height is read along with a font id and otherwise stays as it was.
      height = record.height;
    }
    if (record.color) color = toRender(*record.color);
    if (record.xOffset) x = *record.xOffset;
    if (record.yOffset) y = *record.yOffset;
    // Glyphs are white; a transform makes them the record's colour first.
    render::ColorTransform tint;
    tint.multiply[0] = color.r / 255.0f;
    tint.multiply[1] = color.g / 255.0f;
    tint.multiply[2] = color.b / 255.0f;
    tint.multiply[3] = color.a / 255.0f;
    const auto glyphTransform = render::ColorTransform::concat(transform, tint);
    for (const auto& glyph : record.glyphs) {
      if (font && glyph.index < font->glyphs.size()) {
        // Glyph outlines are in em units: at height 200 with 1000 units per em the scale is 0.2,
        // so a point at 500 lands 100 from the pen.
        const double scale = height / font->unitsPerEm();
        const render::Matrix place{scale, 0, 0, scale, x, y};
        context.renderer.drawShape(font->glyphs[glyph.index], textToDevice * place, glyphTransform);
      }
      // The pen moves on even when no glyph was drawn, so the ones after it keep their places.
      x += glyph.advance;
    }
  }
}

}  // namespace orv::display
