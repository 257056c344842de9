#include "player/swf/Codec.h"
#include "player/swf/FormatError.h"

namespace orv::swf::codec {
namespace {

// The flag byte that ends most filters: inner, knockout, composite source,
// then either on-top and 4 bits of passes or 5 bits of passes.
void readFilterFlags(BitReader& reader, Filter& filter, bool hasOnTop) {
  filter.inner = reader.flag();
  filter.knockout = reader.flag();
  filter.compositeSource = reader.flag();
  if (hasOnTop) {
    filter.onTop = reader.flag();
    filter.passes = static_cast<uint8_t>(reader.ub(4));
  } else {
    filter.passes = static_cast<uint8_t>(reader.ub(5));
  }
  reader.align();
}

void writeFilterFlags(BitWriter& writer, const Filter& filter, bool hasOnTop) {
  writer.flag(filter.inner);
  writer.flag(filter.knockout);
  writer.flag(filter.compositeSource);
  if (hasOnTop) {
    writer.flag(filter.onTop);
    writer.ub(4, filter.passes);
  } else {
    writer.ub(5, filter.passes);
  }
}

Filter readFilter(BitReader& reader) {
  Filter filter;
  uint8_t type = reader.u8();
  filter.type = static_cast<FilterType>(type);
  switch (filter.type) {
    case FilterType::DropShadow:
      filter.colors.push_back(reader.rgba());
      filter.blurX = reader.s32();
      filter.blurY = reader.s32();
      filter.angle = reader.s32();
      filter.distance = reader.s32();
      filter.strength = reader.s16();
      readFilterFlags(reader, filter, false);
      break;
    case FilterType::Blur:
      filter.blurX = reader.s32();
      filter.blurY = reader.s32();
      filter.passes = static_cast<uint8_t>(reader.ub(5));
      reader.align();
      break;
    case FilterType::Glow:
      filter.colors.push_back(reader.rgba());
      filter.blurX = reader.s32();
      filter.blurY = reader.s32();
      filter.strength = reader.s16();
      readFilterFlags(reader, filter, false);
      break;
    case FilterType::Bevel:
      filter.colors.push_back(reader.rgba());
      filter.colors.push_back(reader.rgba());
      filter.blurX = reader.s32();
      filter.blurY = reader.s32();
      filter.angle = reader.s32();
      filter.distance = reader.s32();
      filter.strength = reader.s16();
      readFilterFlags(reader, filter, true);
      break;
    case FilterType::GradientGlow:
    case FilterType::GradientBevel: {
      size_t count = reader.u8();
      for (size_t i = 0; i < count; ++i) filter.colors.push_back(reader.rgba());
      for (size_t i = 0; i < count; ++i) filter.ratios.push_back(reader.u8());
      filter.blurX = reader.s32();
      filter.blurY = reader.s32();
      filter.angle = reader.s32();
      filter.distance = reader.s32();
      filter.strength = reader.s16();
      readFilterFlags(reader, filter, true);
      break;
    }
    case FilterType::Convolution: {
      filter.matrixX = reader.u8();
      filter.matrixY = reader.u8();
      filter.divisor = reader.f32();
      filter.bias = reader.f32();
      size_t count = size_t{filter.matrixX} * filter.matrixY;
      reader.requireRoomFor(count, 4, "convolution matrix values");
      for (size_t i = 0; i < count; ++i) filter.matrix.push_back(reader.f32());
      filter.defaultColor = reader.rgba();
      uint8_t flags = reader.u8();
      filter.clamp = flags & 0x02;
      filter.preserveAlpha = flags & 0x01;
      break;
    }
    case FilterType::ColorMatrix:
      for (int i = 0; i < 20; ++i) filter.matrix.push_back(reader.f32());
      break;
    default:
      throw FormatError("unknown filter type " + std::to_string(type) + " at offset " +
                        std::to_string(reader.offset() - 1));
  }
  return filter;
}

void writeFilter(BitWriter& writer, const Filter& filter) {
  writer.u8(static_cast<uint8_t>(filter.type));
  auto color = [&](size_t i) { return i < filter.colors.size() ? filter.colors[i] : Rgba{}; };
  auto blurs = [&] {
    writer.s32(filter.blurX);
    writer.s32(filter.blurY);
  };
  auto angleAndDistance = [&] {
    writer.s32(filter.angle);
    writer.s32(filter.distance);
  };
  switch (filter.type) {
    case FilterType::DropShadow:
      writer.rgba(color(0));
      blurs();
      angleAndDistance();
      writer.s16(filter.strength);
      writeFilterFlags(writer, filter, false);
      break;
    case FilterType::Blur:
      blurs();
      writer.ub(5, filter.passes);
      writer.align();
      break;
    case FilterType::Glow:
      writer.rgba(color(0));
      blurs();
      writer.s16(filter.strength);
      writeFilterFlags(writer, filter, false);
      break;
    case FilterType::Bevel:
      writer.rgba(color(0));
      writer.rgba(color(1));
      blurs();
      angleAndDistance();
      writer.s16(filter.strength);
      writeFilterFlags(writer, filter, true);
      break;
    case FilterType::GradientGlow:
    case FilterType::GradientBevel: {
      size_t count = std::min<size_t>(filter.colors.size(), 255);
      writer.u8(static_cast<uint32_t>(count));
      for (size_t i = 0; i < count; ++i) writer.rgba(filter.colors[i]);
      for (size_t i = 0; i < count; ++i) writer.u8(i < filter.ratios.size() ? filter.ratios[i] : 0);
      blurs();
      angleAndDistance();
      writer.s16(filter.strength);
      writeFilterFlags(writer, filter, true);
      break;
    }
    case FilterType::Convolution:
      writer.u8(filter.matrixX);
      writer.u8(filter.matrixY);
      writer.f32(filter.divisor);
      writer.f32(filter.bias);
      for (size_t i = 0; i < size_t{filter.matrixX} * filter.matrixY; ++i) {
        writer.f32(i < filter.matrix.size() ? filter.matrix[i] : 0.0f);
      }
      writer.rgba(filter.defaultColor);
      writer.u8((filter.clamp ? 0x02 : 0) | (filter.preserveAlpha ? 0x01 : 0));
      break;
    case FilterType::ColorMatrix:
      for (size_t i = 0; i < 20; ++i) writer.f32(i < filter.matrix.size() ? filter.matrix[i] : 0.0f);
      break;
  }
}

// Event masks are 16 bits up to SWF 5 and 32 bits after.
uint32_t readEventMask(BitReader& reader, uint8_t swfVersion) {
  return swfVersion >= 6 ? reader.u32() : reader.u16();
}

void writeEventMask(BitWriter& writer, uint32_t events, uint8_t swfVersion) {
  if (swfVersion >= 6) {
    writer.u32(events);
  } else {
    writer.u16(events & 0xFFFF);
  }
}

void readClipActions(BitReader& reader, uint8_t swfVersion, PlaceObject& place) {
  reader.u16();  // reserved
  place.allClipEvents = readEventMask(reader, swfVersion);
  std::vector<ClipAction> actions;
  // The list ends with a zero mask. A record cut off by the end of the tag
  // ends it too: the handlers before it still run, as they do in Flash.
  const size_t maskSize = swfVersion >= 6 ? 4 : 2;
  while (reader.remaining() >= maskSize) {
    uint32_t events = readEventMask(reader, swfVersion);
    if (events == 0 || reader.remaining() < 4) break;
    uint32_t size = reader.u32();
    if (size > reader.remaining()) break;
    BitReader record = reader.sub(size);
    ClipAction action;
    action.events = events;
    if ((events & ClipEvent::KeyPress) && !record.atEnd()) action.keyCode = record.u8();
    action.actions = copyBytes(record.rest());
    actions.push_back(std::move(action));
  }
  place.clipActions = std::move(actions);
}

void writeClipActions(BitWriter& writer, uint8_t swfVersion, const PlaceObject& place) {
  writer.u16(0);
  uint32_t all = place.allClipEvents;
  for (const ClipAction& action : *place.clipActions) all |= action.events;
  writeEventMask(writer, all, swfVersion);
  for (const ClipAction& action : *place.clipActions) {
    writeEventMask(writer, action.events, swfVersion);
    bool keyPress = action.events & ClipEvent::KeyPress;
    writer.u32(static_cast<uint32_t>(action.actions.size() + (keyPress ? 1 : 0)));
    if (keyPress) writer.u8(action.keyCode);
    writer.bytes(action.actions);
  }
  writeEventMask(writer, 0, swfVersion);
}

PlaceObject readPlaceObject1(BitReader& reader) {
  PlaceObject place;
  place.version = 1;
  place.characterId = reader.u16();
  place.depth = reader.u16();
  place.matrix = reader.matrix();
  if (!reader.atEnd()) place.colorTransform = reader.colorTransform(false);
  return place;
}

}  // namespace

std::vector<Filter> readFilters(BitReader& reader) {
  std::vector<Filter> filters;
  size_t count = reader.u8();
  for (size_t i = 0; i < count; ++i) filters.push_back(readFilter(reader));
  return filters;
}

void writeFilters(BitWriter& writer, const std::vector<Filter>& filters) {
  size_t count = std::min<size_t>(filters.size(), 255);
  writer.u8(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) writeFilter(writer, filters[i]);
}

PlaceObject readPlaceObject(BitReader& reader, uint8_t placeVersion, uint8_t swfVersion) {
  if (placeVersion == 1) return readPlaceObject1(reader);
  PlaceObject place;
  place.version = placeVersion;
  uint8_t flags = reader.u8();
  uint8_t flags3 = placeVersion >= 3 ? reader.u8() : 0;
  place.move = flags & 0x01;
  place.depth = reader.u16();
  if (flags3 & 0x08) place.className = readString(reader, swfVersion);
  place.hasImage = flags3 & 0x10;
  if (flags & 0x02) place.characterId = reader.u16();
  if (flags & 0x04) place.matrix = reader.matrix();
  if (flags & 0x08) place.colorTransform = reader.colorTransform(true);
  if (flags & 0x10) place.ratio = reader.u16();
  if (flags & 0x20) place.name = readString(reader, swfVersion);
  if (flags & 0x40) place.clipDepth = reader.u16();
  if (flags3 & 0x01) place.filters = readFilters(reader);
  if (flags3 & 0x02) place.blendMode = reader.u8();
  // Some tools set the cache flag without its byte.
  if ((flags3 & 0x04) && !reader.atEnd()) place.cacheAsBitmap = reader.u8();
  if (flags3 & 0x20) place.visible = reader.u8();
  if (flags3 & 0x40) place.backgroundColor = reader.rgba();
  if (flags & 0x80) readClipActions(reader, swfVersion, place);
  return place;
}

void writePlaceObject(BitWriter& writer, const PlaceObject& place, uint8_t swfVersion) {
  if (place.version == 1) {
    writer.u16(place.characterId.value_or(0));
    writer.u16(place.depth);
    writer.matrix(place.matrix.value_or(Matrix{}));
    if (place.colorTransform) writer.colorTransform(*place.colorTransform, false);
    return;
  }
  writer.u8((place.clipActions ? 0x80 : 0) | (place.clipDepth ? 0x40 : 0) | (place.name ? 0x20 : 0) |
            (place.ratio ? 0x10 : 0) | (place.colorTransform ? 0x08 : 0) | (place.matrix ? 0x04 : 0) |
            (place.characterId ? 0x02 : 0) | (place.move ? 0x01 : 0));
  if (place.version >= 3) {
    writer.u8((place.backgroundColor ? 0x40 : 0) | (place.visible ? 0x20 : 0) |
              (place.hasImage ? 0x10 : 0) | (place.className ? 0x08 : 0) |
              (place.cacheAsBitmap ? 0x04 : 0) | (place.blendMode ? 0x02 : 0) |
              (place.filters ? 0x01 : 0));
  }
  writer.u16(place.depth);
  bool v3 = place.version >= 3;
  if (v3 && place.className) writeString(writer, *place.className, swfVersion);
  if (place.characterId) writer.u16(*place.characterId);
  if (place.matrix) writer.matrix(*place.matrix);
  if (place.colorTransform) writer.colorTransform(*place.colorTransform, true);
  if (place.ratio) writer.u16(*place.ratio);
  if (place.name) writeString(writer, *place.name, swfVersion);
  if (place.clipDepth) writer.u16(*place.clipDepth);
  if (v3 && place.filters) writeFilters(writer, *place.filters);
  if (v3 && place.blendMode) writer.u8(*place.blendMode);
  if (v3 && place.cacheAsBitmap) writer.u8(*place.cacheAsBitmap);
  if (v3 && place.visible) writer.u8(*place.visible);
  if (v3 && place.backgroundColor) writer.rgba(*place.backgroundColor);
  if (place.clipActions) writeClipActions(writer, swfVersion, place);
}

}  // namespace orv::swf::codec
