#include <algorithm>

#include "player/swf/Codec.h"
#include "player/swf/FormatError.h"

namespace orv::swf::codec {
namespace {

// ---- reading ----

size_t readStyleCount(BitReader& reader, bool extendedCounts) {
  size_t count = reader.u8();
  if (count == 0xFF && extendedCounts) count = reader.u16();
  return count;
}

void readGradientHeader(BitReader& reader, SpreadMode& spread, InterpolationMode& interpolation,
                        size_t& count) {
  spread = static_cast<SpreadMode>(reader.ub(2));
  interpolation = static_cast<InterpolationMode>(reader.ub(2));
  count = reader.ub(4);
}

FillStyle readFillStyle(BitReader& reader, uint8_t shapeVersion) {
  FillStyle fill;
  uint8_t type = reader.u8();
  fill.type = static_cast<FillType>(type);
  switch (type) {
    case 0x00:
      fill.color = shapeVersion >= 3 ? reader.rgba() : reader.rgb();
      break;
    case 0x10:
    case 0x12:
    case 0x13: {
      fill.gradient.matrix = reader.matrix();
      size_t count;
      readGradientHeader(reader, fill.gradient.spread, fill.gradient.interpolation, count);
      for (size_t i = 0; i < count; ++i) {
        GradientStop stop;
        stop.ratio = reader.u8();
        stop.color = shapeVersion >= 3 ? reader.rgba() : reader.rgb();
        fill.gradient.stops.push_back(stop);
      }
      if (type == 0x13) fill.gradient.focalPoint = reader.s16();
      break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      fill.bitmapId = reader.u16();
      fill.bitmapMatrix = reader.matrix();
      break;
    default:
      throw FormatError("unknown fill style type " + std::to_string(type) + " at offset " +
                        std::to_string(reader.offset() - 1));
  }
  return fill;
}

// The cap, join and scaling bits shared by LINESTYLE2 and MORPHLINESTYLE2.
template <typename Style>
bool readLineStyle2Flags(BitReader& reader, Style& style) {
  style.startCap = static_cast<CapStyle>(reader.ub(2));
  style.join = static_cast<JoinStyle>(reader.ub(2));
  bool hasFill = reader.flag();
  style.noHScale = reader.flag();
  style.noVScale = reader.flag();
  style.pixelHinting = reader.flag();
  reader.ub(5);
  style.noClose = reader.flag();
  style.endCap = static_cast<CapStyle>(reader.ub(2));
  if (style.join == JoinStyle::Miter) style.miterLimit = reader.u16();
  return hasFill;
}

LineStyle readLineStyle(BitReader& reader, uint8_t shapeVersion) {
  LineStyle line;
  line.width = reader.u16();
  if (shapeVersion >= 4) {
    if (readLineStyle2Flags(reader, line)) {
      line.fill = readFillStyle(reader, shapeVersion);
    } else {
      line.color = reader.rgba();
    }
  } else {
    line.color = shapeVersion >= 3 ? reader.rgba() : reader.rgb();
  }
  return line;
}

StyleArrays readStyleArrays(BitReader& reader, uint8_t shapeVersion) {
  StyleArrays styles;
  size_t fillCount = readStyleCount(reader, shapeVersion >= 2);
  reader.requireRoomFor(fillCount, 1, "fill styles");
  for (size_t i = 0; i < fillCount; ++i) styles.fills.push_back(readFillStyle(reader, shapeVersion));
  size_t lineCount = readStyleCount(reader, shapeVersion >= 2);
  reader.requireRoomFor(lineCount, 2, "line styles");
  for (size_t i = 0; i < lineCount; ++i) styles.lines.push_back(readLineStyle(reader, shapeVersion));
  return styles;
}

// Shape records up to the end record. New style arrays only appear in
// DefineShape 2 and later (shapeVersion 0: glyphs and morph shapes).
ShapeEdges readShapeRecords(BitReader& reader, uint8_t shapeVersion, unsigned fillBits,
                            unsigned lineBits) {
  ShapeEdges edges;
  for (;;) {
    if (reader.flag()) {
      bool straight = reader.flag();
      unsigned bits = reader.ub(4) + 2;
      if (straight) {
        StraightEdge edge;
        if (reader.flag()) {
          edge.dx = reader.sb(bits);
          edge.dy = reader.sb(bits);
        } else if (reader.flag()) {
          edge.dy = reader.sb(bits);
        } else {
          edge.dx = reader.sb(bits);
        }
        edges.records.push_back(edge);
      } else {
        CurvedEdge edge;
        edge.controlDx = reader.sb(bits);
        edge.controlDy = reader.sb(bits);
        edge.anchorDx = reader.sb(bits);
        edge.anchorDy = reader.sb(bits);
        edges.records.push_back(edge);
      }
      continue;
    }
    unsigned flags = reader.ub(5);
    if (flags == 0) break;
    StyleChange change;
    if (flags & 0x01) {
      unsigned bits = reader.ub(5);
      int32_t x = reader.sb(bits);
      int32_t y = reader.sb(bits);
      change.moveTo = Point{x, y};
    }
    if (flags & 0x02) change.fillStyle0 = reader.ub(fillBits);
    if (flags & 0x04) change.fillStyle1 = reader.ub(fillBits);
    if (flags & 0x08) change.lineStyle = reader.ub(lineBits);
    if ((flags & 0x10) && shapeVersion >= 2) {
      change.newStyles = readStyleArrays(reader, shapeVersion);
      fillBits = reader.ub(4);
      lineBits = reader.ub(4);
    }
    edges.records.push_back(std::move(change));
  }
  reader.align();
  return edges;
}

// ---- writing ----

void writeStyleCount(BitWriter& writer, size_t count, bool extendedCounts) {
  if (extendedCounts && count >= 0xFF) {
    writer.u8(0xFF);
    writer.u16(static_cast<uint32_t>(count));
  } else {
    writer.u8(static_cast<uint32_t>(count));
  }
}

void writeColor(BitWriter& writer, const Rgba& color, bool withAlpha) {
  if (withAlpha) {
    writer.rgba(color);
  } else {
    writer.rgb(color);
  }
}

void writeFillStyle(BitWriter& writer, const FillStyle& fill, uint8_t shapeVersion) {
  writer.u8(static_cast<uint8_t>(fill.type));
  if (fill.type == FillType::Solid) {
    writeColor(writer, fill.color, shapeVersion >= 3);
  } else if (fill.isGradient()) {
    const Gradient& gradient = fill.gradient;
    writer.matrix(gradient.matrix);
    writer.ub(2, static_cast<uint8_t>(gradient.spread));
    writer.ub(2, static_cast<uint8_t>(gradient.interpolation));
    writer.ub(4, static_cast<uint32_t>(std::min<size_t>(gradient.stops.size(), 15)));
    for (size_t i = 0; i < gradient.stops.size() && i < 15; ++i) {
      writer.u8(gradient.stops[i].ratio);
      writeColor(writer, gradient.stops[i].color, shapeVersion >= 3);
    }
    if (fill.type == FillType::FocalRadialGradient) writer.s16(gradient.focalPoint);
  } else {
    writer.u16(fill.bitmapId);
    writer.matrix(fill.bitmapMatrix);
  }
}

template <typename Style>
void writeLineStyle2Flags(BitWriter& writer, const Style& style, bool hasFill) {
  writer.ub(2, static_cast<uint8_t>(style.startCap));
  writer.ub(2, static_cast<uint8_t>(style.join));
  writer.flag(hasFill);
  writer.flag(style.noHScale);
  writer.flag(style.noVScale);
  writer.flag(style.pixelHinting);
  writer.ub(5, 0);
  writer.flag(style.noClose);
  writer.ub(2, static_cast<uint8_t>(style.endCap));
  if (style.join == JoinStyle::Miter) writer.u16(style.miterLimit);
}

void writeLineStyle(BitWriter& writer, const LineStyle& line, uint8_t shapeVersion) {
  writer.u16(line.width);
  if (shapeVersion >= 4) {
    writeLineStyle2Flags(writer, line, line.fill.has_value());
    if (line.fill) {
      writeFillStyle(writer, *line.fill, shapeVersion);
    } else {
      writer.rgba(line.color);
    }
  } else {
    writeColor(writer, line.color, shapeVersion >= 3);
  }
}

void writeStyleArrays(BitWriter& writer, const StyleArrays& styles, uint8_t shapeVersion) {
  writeStyleCount(writer, styles.fills.size(), shapeVersion >= 2);
  for (const FillStyle& fill : styles.fills) writeFillStyle(writer, fill, shapeVersion);
  writeStyleCount(writer, styles.lines.size(), shapeVersion >= 2);
  for (const LineStyle& line : styles.lines) writeLineStyle(writer, line, shapeVersion);
}

struct StyleBits {
  unsigned fill;
  unsigned line;
};

// The bit counts of each run of records between new style arrays. A style
// change that brings new arrays still writes its own indices with the bits
// of the run before it.
std::vector<StyleBits> styleBitsPerRun(const ShapeEdges& edges, size_t fillCount, size_t lineCount,
                                       bool newStylesAllowed) {
  std::vector<StyleBits> runs;
  uint32_t maxFill = static_cast<uint32_t>(fillCount);
  uint32_t maxLine = static_cast<uint32_t>(lineCount);
  for (const ShapeRecord& record : edges.records) {
    const auto* change = std::get_if<StyleChange>(&record);
    if (!change) continue;
    maxFill = std::max({maxFill, change->fillStyle0.value_or(0), change->fillStyle1.value_or(0)});
    maxLine = std::max(maxLine, change->lineStyle.value_or(0));
    if (change->newStyles && newStylesAllowed) {
      runs.push_back({BitWriter::unsignedBits(maxFill), BitWriter::unsignedBits(maxLine)});
      maxFill = static_cast<uint32_t>(change->newStyles->fills.size());
      maxLine = static_cast<uint32_t>(change->newStyles->lines.size());
    }
  }
  runs.push_back({BitWriter::unsignedBits(maxFill), BitWriter::unsignedBits(maxLine)});
  return runs;
}

unsigned edgeBits(std::initializer_list<int32_t> values) {
  unsigned bits = 2;
  for (int32_t value : values) bits = std::max(bits, BitWriter::signedBits(value));
  return std::min(bits, 17u);
}

void writeStraightEdge(BitWriter& writer, const StraightEdge& edge) {
  writer.flag(true);
  writer.flag(true);
  bool general = edge.dx != 0 && edge.dy != 0;
  unsigned bits = edgeBits({edge.dx, edge.dy});
  writer.ub(4, bits - 2);
  writer.flag(general);
  if (general) {
    writer.sb(bits, edge.dx);
    writer.sb(bits, edge.dy);
  } else {
    bool vertical = edge.dx == 0;
    writer.flag(vertical);
    writer.sb(bits, vertical ? edge.dy : edge.dx);
  }
}

void writeCurvedEdge(BitWriter& writer, const CurvedEdge& edge) {
  writer.flag(true);
  writer.flag(false);
  unsigned bits = edgeBits({edge.controlDx, edge.controlDy, edge.anchorDx, edge.anchorDy});
  writer.ub(4, bits - 2);
  writer.sb(bits, edge.controlDx);
  writer.sb(bits, edge.controlDy);
  writer.sb(bits, edge.anchorDx);
  writer.sb(bits, edge.anchorDy);
}

void writeStyleChange(BitWriter& writer, const StyleChange& change, StyleBits bits,
                      uint8_t shapeVersion, bool newStylesAllowed) {
  bool newStyles = change.newStyles && newStylesAllowed;
  writer.flag(false);
  writer.flag(newStyles);
  writer.flag(change.lineStyle.has_value());
  writer.flag(change.fillStyle1.has_value());
  writer.flag(change.fillStyle0.has_value());
  writer.flag(change.moveTo.has_value());
  if (change.moveTo) {
    unsigned moveBits = std::min(
        31u, std::max(BitWriter::signedBits(change.moveTo->x), BitWriter::signedBits(change.moveTo->y)));
    writer.ub(5, moveBits);
    writer.sb(moveBits, change.moveTo->x);
    writer.sb(moveBits, change.moveTo->y);
  }
  if (change.fillStyle0) writer.ub(bits.fill, *change.fillStyle0);
  if (change.fillStyle1) writer.ub(bits.fill, *change.fillStyle1);
  if (change.lineStyle) writer.ub(bits.line, *change.lineStyle);
  if (newStyles) writeStyleArrays(writer, *change.newStyles, shapeVersion);
}

// The bit counts, the records and the end record.
void writeEdges(BitWriter& writer, const ShapeEdges& edges, size_t fillCount, size_t lineCount,
                uint8_t shapeVersion) {
  bool newStylesAllowed = shapeVersion >= 2;
  std::vector<StyleBits> runs = styleBitsPerRun(edges, fillCount, lineCount, newStylesAllowed);
  size_t run = 0;
  writer.ub(4, runs[0].fill);
  writer.ub(4, runs[0].line);
  for (const ShapeRecord& record : edges.records) {
    if (const auto* edge = std::get_if<StraightEdge>(&record)) {
      writeStraightEdge(writer, *edge);
    } else if (const auto* curve = std::get_if<CurvedEdge>(&record)) {
      writeCurvedEdge(writer, *curve);
    } else {
      const auto& change = std::get<StyleChange>(record);
      // A change of nothing would read as the end record.
      bool empty = !change.moveTo && !change.fillStyle0 && !change.fillStyle1 && !change.lineStyle &&
                   !(change.newStyles && newStylesAllowed);
      if (empty) continue;
      writeStyleChange(writer, change, runs[run], shapeVersion, newStylesAllowed);
      if (change.newStyles && newStylesAllowed) {
        ++run;
        writer.ub(4, runs[run].fill);
        writer.ub(4, runs[run].line);
      }
    }
  }
  writer.ub(6, 0);
  writer.align();
}

// ---- morph styles ----

MorphFillStyle readMorphFillStyle(BitReader& reader) {
  MorphFillStyle fill;
  uint8_t type = reader.u8();
  fill.type = static_cast<FillType>(type);
  switch (type) {
    case 0x00:
      fill.startColor = reader.rgba();
      fill.endColor = reader.rgba();
      break;
    case 0x10:
    case 0x12:
    case 0x13: {
      fill.startMatrix = reader.matrix();
      fill.endMatrix = reader.matrix();
      size_t count;
      readGradientHeader(reader, fill.spread, fill.interpolation, count);
      for (size_t i = 0; i < count; ++i) {
        MorphGradientStop stop;
        stop.start.ratio = reader.u8();
        stop.start.color = reader.rgba();
        stop.end.ratio = reader.u8();
        stop.end.color = reader.rgba();
        fill.stops.push_back(stop);
      }
      if (type == 0x13) {
        fill.startFocalPoint = reader.s16();
        fill.endFocalPoint = reader.s16();
      }
      break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      fill.bitmapId = reader.u16();
      fill.startMatrix = reader.matrix();
      fill.endMatrix = reader.matrix();
      break;
    default:
      throw FormatError("unknown morph fill style type " + std::to_string(type) + " at offset " +
                        std::to_string(reader.offset() - 1));
  }
  return fill;
}

MorphLineStyle readMorphLineStyle(BitReader& reader, uint8_t morphVersion) {
  MorphLineStyle line;
  line.startWidth = reader.u16();
  line.endWidth = reader.u16();
  if (morphVersion >= 2 && readLineStyle2Flags(reader, line)) {
    line.fill = readMorphFillStyle(reader);
  } else {
    line.startColor = reader.rgba();
    line.endColor = reader.rgba();
  }
  return line;
}

void writeMorphFillStyle(BitWriter& writer, const MorphFillStyle& fill) {
  writer.u8(static_cast<uint8_t>(fill.type));
  uint8_t family = static_cast<uint8_t>(fill.type) & 0xF0;
  if (fill.type == FillType::Solid) {
    writer.rgba(fill.startColor);
    writer.rgba(fill.endColor);
  } else if (family == 0x10) {
    writer.matrix(fill.startMatrix);
    writer.matrix(fill.endMatrix);
    writer.ub(2, static_cast<uint8_t>(fill.spread));
    writer.ub(2, static_cast<uint8_t>(fill.interpolation));
    writer.ub(4, static_cast<uint32_t>(std::min<size_t>(fill.stops.size(), 15)));
    for (size_t i = 0; i < fill.stops.size() && i < 15; ++i) {
      writer.u8(fill.stops[i].start.ratio);
      writer.rgba(fill.stops[i].start.color);
      writer.u8(fill.stops[i].end.ratio);
      writer.rgba(fill.stops[i].end.color);
    }
    if (fill.type == FillType::FocalRadialGradient) {
      writer.s16(fill.startFocalPoint);
      writer.s16(fill.endFocalPoint);
    }
  } else {
    writer.u16(fill.bitmapId);
    writer.matrix(fill.startMatrix);
    writer.matrix(fill.endMatrix);
  }
}

void writeMorphLineStyle(BitWriter& writer, const MorphLineStyle& line, uint8_t morphVersion) {
  writer.u16(line.startWidth);
  writer.u16(line.endWidth);
  bool hasFill = morphVersion >= 2 && line.fill.has_value();
  if (morphVersion >= 2) writeLineStyle2Flags(writer, line, hasFill);
  if (hasFill) {
    writeMorphFillStyle(writer, *line.fill);
  } else {
    writer.rgba(line.startColor);
    writer.rgba(line.endColor);
  }
}

}  // namespace

DefineShape readDefineShape(BitReader& reader, uint8_t shapeVersion) {
  DefineShape shape;
  shape.version = shapeVersion;
  shape.id = reader.u16();
  shape.bounds = reader.rect();
  if (shapeVersion >= 4) {
    shape.edgeBounds = reader.rect();
    uint8_t flags = reader.u8();
    shape.usesFillWindingRule = (flags & 0x04) != 0;
    shape.usesNonScalingStrokes = (flags & 0x02) != 0;
    shape.usesScalingStrokes = (flags & 0x01) != 0;
  }
  shape.styles = readStyleArrays(reader, shapeVersion);
  unsigned fillBits = reader.ub(4);
  unsigned lineBits = reader.ub(4);
  shape.edges = readShapeRecords(reader, shapeVersion, fillBits, lineBits);
  return shape;
}

ShapeEdges readShape(BitReader& reader) {
  unsigned fillBits = reader.ub(4);
  unsigned lineBits = reader.ub(4);
  return readShapeRecords(reader, 0, fillBits, lineBits);
}

DefineMorphShape readDefineMorphShape(BitReader& reader, uint8_t morphVersion) {
  DefineMorphShape morph;
  morph.version = morphVersion;
  morph.id = reader.u16();
  morph.startBounds = reader.rect();
  morph.endBounds = reader.rect();
  if (morphVersion >= 2) {
    morph.startEdgeBounds = reader.rect();
    morph.endEdgeBounds = reader.rect();
    uint8_t flags = reader.u8();
    morph.usesNonScalingStrokes = (flags & 0x02) != 0;
    morph.usesScalingStrokes = (flags & 0x01) != 0;
  }
  uint32_t endEdgesOffset = reader.u32();
  size_t endEdgesPosition = reader.position() + endEdgesOffset;
  size_t fillCount = readStyleCount(reader, true);
  reader.requireRoomFor(fillCount, 1, "morph fill styles");
  for (size_t i = 0; i < fillCount; ++i) morph.fills.push_back(readMorphFillStyle(reader));
  size_t lineCount = readStyleCount(reader, true);
  reader.requireRoomFor(lineCount, 4, "morph line styles");
  for (size_t i = 0; i < lineCount; ++i) morph.lines.push_back(readMorphLineStyle(reader, morphVersion));
  morph.startEdges = readShape(reader);
  // The end edges stand where the offset says; an offset of zero (written
  // by some tools) means they follow the start edges.
  if (endEdgesOffset != 0 && endEdgesPosition != reader.position()) {
    BitReader endReader = reader.slice(endEdgesPosition, reader.position() + reader.remaining());
    morph.endEdges = readShape(endReader);
  } else {
    morph.endEdges = readShape(reader);
  }
  return morph;
}

void writeDefineShape(BitWriter& writer, const DefineShape& shape) {
  writer.u16(shape.id);
  writer.rect(shape.bounds);
  if (shape.version >= 4) {
    writer.rect(shape.edgeBounds);
    writer.u8((shape.usesFillWindingRule ? 0x04 : 0) | (shape.usesNonScalingStrokes ? 0x02 : 0) |
              (shape.usesScalingStrokes ? 0x01 : 0));
  }
  writeStyleArrays(writer, shape.styles, shape.version);
  writeEdges(writer, shape.edges, shape.styles.fills.size(), shape.styles.lines.size(), shape.version);
}

void writeShape(BitWriter& writer, const ShapeEdges& edges) { writeEdges(writer, edges, 0, 0, 0); }

void writeDefineMorphShape(BitWriter& writer, const DefineMorphShape& morph) {
  writer.u16(morph.id);
  writer.rect(morph.startBounds);
  writer.rect(morph.endBounds);
  if (morph.version >= 2) {
    writer.rect(morph.startEdgeBounds);
    writer.rect(morph.endEdgeBounds);
    writer.u8((morph.usesNonScalingStrokes ? 0x02 : 0) | (morph.usesScalingStrokes ? 0x01 : 0));
  }
  BitWriter styles;
  writeStyleCount(styles, morph.fills.size(), true);
  for (const MorphFillStyle& fill : morph.fills) writeMorphFillStyle(styles, fill);
  writeStyleCount(styles, morph.lines.size(), true);
  for (const MorphLineStyle& line : morph.lines) writeMorphLineStyle(styles, line, morph.version);
  writeEdges(styles, morph.startEdges, morph.fills.size(), morph.lines.size(), 0);
  std::vector<uint8_t>& stylesAndStart = styles.data();
  writer.u32(static_cast<uint32_t>(stylesAndStart.size()));
  writer.bytes(stylesAndStart);
  writeShape(writer, morph.endEdges);
}

}  // namespace orv::swf::codec
