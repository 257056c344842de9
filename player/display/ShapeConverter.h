#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "player/render/Bitmap.h"
#include "player/render/Shape.h"
#include "player/swf/ShapeRecords.h"

namespace orv::display {

// Finds a bitmap character by id for bitmap fills; null when there is none.
using BitmapLookup = std::function<std::shared_ptr<const render::Bitmap>(uint16_t id)>;

// SWF edge records into the renderer's geometry, in twips. Every edge keeps
// both of its fill sides; a style change that brings new style arrays starts
// a new layer. Done once per character and kept.
render::Shape convertShape(const swf::ShapeEdges& edges, const swf::StyleArrays& styles,
                           render::FillRule rule, const BitmapLookup& bitmaps);

// A morph shape at a ratio from 0 (start) to 1 (end): styles and edges
// interpolated, edge by edge (a straight edge paired with a curve becomes a
// curve through its midpoint).
render::Shape convertMorph(const swf::DefineMorphShape& morph, double ratio,
                           const BitmapLookup& bitmaps);

// A font glyph: the outline filled with opaque white on both sides' style 1,
// so a colour transform gives it the text's colour.
render::Shape convertGlyph(const swf::ShapeEdges& edges);

}  // namespace orv::display
