#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "player/swf/Types.h"

namespace orv::swf {

enum class SpreadMode : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
enum class InterpolationMode : uint8_t { Normal = 0, Linear = 1 };

struct GradientStop {
  uint8_t ratio = 0;
  Rgba color;
  bool operator==(const GradientStop&) const = default;
};

struct Gradient {
  Matrix matrix;
  SpreadMode spread = SpreadMode::Pad;
  InterpolationMode interpolation = InterpolationMode::Normal;
  std::vector<GradientStop> stops;
  int16_t focalPoint = 0;  // 8.8, focal radial gradients only
  bool operator==(const Gradient&) const = default;
};

enum class FillType : uint8_t {
  Solid = 0x00,
  LinearGradient = 0x10,
  RadialGradient = 0x12,
  FocalRadialGradient = 0x13,
  RepeatingBitmap = 0x40,
  ClippedBitmap = 0x41,
  NonSmoothedRepeatingBitmap = 0x42,
  NonSmoothedClippedBitmap = 0x43,
};

struct FillStyle {
  FillType type = FillType::Solid;
  Rgba color;           // Solid
  Gradient gradient;    // the gradient types
  uint16_t bitmapId = 0;  // the bitmap types
  Matrix bitmapMatrix;
  bool operator==(const FillStyle&) const = default;

  bool isGradient() const { return (static_cast<uint8_t>(type) & 0xF0) == 0x10; }
  bool isBitmap() const { return (static_cast<uint8_t>(type) & 0xF0) == 0x40; }
  bool isSmoothedBitmap() const { return type == FillType::RepeatingBitmap || type == FillType::ClippedBitmap; }
  bool isRepeatingBitmap() const {
    return type == FillType::RepeatingBitmap || type == FillType::NonSmoothedRepeatingBitmap;
  }
};

enum class CapStyle : uint8_t { Round = 0, None = 1, Square = 2 };
enum class JoinStyle : uint8_t { Round = 0, Bevel = 1, Miter = 2 };

// A line style. Shapes 1 to 3 have only width and colour; DefineShape4's
// styles add caps, joins, scaling flags and an optional fill.
struct LineStyle {
  uint16_t width = 20;  // twips
  Rgba color;
  CapStyle startCap = CapStyle::Round;
  CapStyle endCap = CapStyle::Round;
  JoinStyle join = JoinStyle::Round;
  bool noHScale = false;
  bool noVScale = false;
  bool pixelHinting = false;
  bool noClose = false;
  uint16_t miterLimit = 3 << 8;  // 8.8, miter joins only
  std::optional<FillStyle> fill;
  bool operator==(const LineStyle&) const = default;
};

struct StyleArrays {
  std::vector<FillStyle> fills;
  std::vector<LineStyle> lines;
  bool operator==(const StyleArrays&) const = default;
};

// A change of pen position or styles. Style indices are 1-based into the
// current arrays; 0 means no style. An absent member leaves it as it was.
struct StyleChange {
  std::optional<Point> moveTo;  // absolute, in twips
  std::optional<uint32_t> fillStyle0;
  std::optional<uint32_t> fillStyle1;
  std::optional<uint32_t> lineStyle;
  std::optional<StyleArrays> newStyles;  // shapes 2 and later
  bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
  int32_t dx = 0;
  int32_t dy = 0;
  bool operator==(const StraightEdge&) const = default;
};

struct CurvedEdge {
  int32_t controlDx = 0;
  int32_t controlDy = 0;
  int32_t anchorDx = 0;
  int32_t anchorDy = 0;
  bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

// The edges of a shape, glyph or morph end state, without the end record.
struct ShapeEdges {
  std::vector<ShapeRecord> records;
  bool operator==(const ShapeEdges&) const = default;
};

struct DefineShape {
  uint8_t version = 1;  // 1 to 4
  uint16_t id = 0;
  Rect bounds;
  Rect edgeBounds;  // version 4
  bool usesFillWindingRule = false;  // version 4
  bool usesNonScalingStrokes = false;
  bool usesScalingStrokes = false;
  StyleArrays styles;
  ShapeEdges edges;
  bool operator==(const DefineShape&) const = default;
};

// Morph shapes: every style has a start and an end state.
struct MorphGradientStop {
  GradientStop start;
  GradientStop end;
  bool operator==(const MorphGradientStop&) const = default;
};

struct MorphFillStyle {
  FillType type = FillType::Solid;
  Rgba startColor;
  Rgba endColor;
  Matrix startMatrix;  // gradient or bitmap matrix
  Matrix endMatrix;
  SpreadMode spread = SpreadMode::Pad;
  InterpolationMode interpolation = InterpolationMode::Normal;
  std::vector<MorphGradientStop> stops;
  int16_t startFocalPoint = 0;
  int16_t endFocalPoint = 0;
  uint16_t bitmapId = 0;
  bool operator==(const MorphFillStyle&) const = default;
};

struct MorphLineStyle {
  uint16_t startWidth = 20;
  uint16_t endWidth = 20;
  Rgba startColor;
  Rgba endColor;
  // DefineMorphShape2 only:
  CapStyle startCap = CapStyle::Round;
  CapStyle endCap = CapStyle::Round;
  JoinStyle join = JoinStyle::Round;
  bool noHScale = false;
  bool noVScale = false;
  bool pixelHinting = false;
  bool noClose = false;
  uint16_t miterLimit = 3 << 8;
  std::optional<MorphFillStyle> fill;
  bool operator==(const MorphLineStyle&) const = default;
};

struct DefineMorphShape {
  uint8_t version = 1;  // 1 or 2
  uint16_t id = 0;
  Rect startBounds;
  Rect endBounds;
  Rect startEdgeBounds;  // version 2
  Rect endEdgeBounds;
  bool usesNonScalingStrokes = false;
  bool usesScalingStrokes = false;
  std::vector<MorphFillStyle> fills;
  std::vector<MorphLineStyle> lines;
  ShapeEdges startEdges;
  ShapeEdges endEdges;
  bool operator==(const DefineMorphShape&) const = default;
};

}  // namespace orv::swf
