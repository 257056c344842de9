#pragma once

#include <cstdint>
#include <optional>

#include "player/swf/ShapeRecords.h"

namespace orv::swf {

// Builds shape records from pen moves in absolute twips, the way a drawing
// API does: styles are added first and chosen by their 1-based index, then
// moveTo/lineTo/curveTo describe the outline. Used by tests and by the
// compiler to make DefineShape records and glyph outlines.
class ShapeBuilder {
 public:
  uint32_t addFill(const FillStyle& fill);
  uint32_t addSolidFill(Rgba color);
  uint32_t addLine(const LineStyle& line);
  uint32_t addLine(uint16_t width, Rgba color);

  // 0 selects no style.
  ShapeBuilder& setFill0(uint32_t index);
  ShapeBuilder& setFill1(uint32_t index);
  ShapeBuilder& setLine(uint32_t index);

  ShapeBuilder& moveTo(int32_t x, int32_t y);
  ShapeBuilder& lineTo(int32_t x, int32_t y);
  ShapeBuilder& curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y);
  // A closed rectangle with the current styles.
  ShapeBuilder& rectangle(const Rect& rect);

  // The records alone (glyphs use them without style arrays).
  ShapeEdges edges() const { return edges_; }
  // The outline's bounds without and with half the widest line.
  Rect edgeBounds() const;
  Rect strokeBounds() const;

  DefineShape build(uint16_t id, uint8_t version = 3) const;

 private:
  StyleChange& pending();
  void flushPending();
  void include(int32_t x, int32_t y);

  StyleArrays styles_;
  ShapeEdges edges_;
  std::optional<size_t> pendingIndex_;  // the style change still taking changes
  Point pen_;
  bool hasPoints_ = false;
  Rect bounds_;
};

}  // namespace orv::swf
