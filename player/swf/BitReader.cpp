#include "player/swf/BitReader.h"

#include <cstring>

#include "player/swf/FormatError.h"

namespace orv::swf {

BitReader::BitReader(std::span<const uint8_t> data, size_t origin) : data_(data), origin_(origin) {}

void BitReader::need(size_t count, const char* what) const {
  if (count > remaining()) {
    throw FormatError(std::string(what) + " needs " + std::to_string(count) + " bytes at offset " +
                      std::to_string(offset()) + ", " + std::to_string(remaining()) + " left");
  }
}

void BitReader::requireRoomFor(size_t count, size_t minimumBytes, const char* what) const {
  if (minimumBytes != 0 && count > remaining() / minimumBytes) {
    throw FormatError(std::string("a count of ") + std::to_string(count) + " " + what +
                      " cannot fit in the " + std::to_string(remaining()) + " bytes left at offset " +
                      std::to_string(offset()));
  }
}

uint8_t BitReader::u8() {
  align();
  need(1, "a byte");
  return data_[position_++];
}

uint16_t BitReader::u16() {
  align();
  need(2, "a 16-bit value");
  uint16_t value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
  position_ += 2;
  return value;
}

uint32_t BitReader::u32() {
  align();
  need(4, "a 32-bit value");
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | data_[position_ + i];
  position_ += 4;
  return value;
}

float BitReader::f32() {
  uint32_t bits = u32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t BitReader::encodedU32() {
  uint32_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    uint8_t byte = u8();
    value |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return value;
}

uint32_t BitReader::ub(unsigned bits) {
  if (bits > 32) throw FormatError("a bit field of " + std::to_string(bits) + " bits");
  uint32_t value = 0;
  for (unsigned i = 0; i < bits; ++i) {
    if (bitCount_ == 0) {
      need(1, "a bit field");
      currentByte_ = data_[position_++];
      bitCount_ = 8;
    }
    --bitCount_;
    value = (value << 1) | ((currentByte_ >> bitCount_) & 1u);
  }
  return value;
}

int32_t BitReader::sb(unsigned bits) {
  uint32_t value = ub(bits);
  if (bits > 0 && bits < 32 && (value & (1u << (bits - 1)))) value |= ~0u << bits;
  return static_cast<int32_t>(value);
}

std::span<const uint8_t> BitReader::bytes(size_t count) {
  align();
  need(count, "a block");
  auto block = data_.subspan(position_, count);
  position_ += count;
  return block;
}

BitReader BitReader::sub(size_t count) {
  align();
  size_t start = offset();
  return BitReader(bytes(count), start);
}

BitReader BitReader::slice(size_t from, size_t to) const {
  if (from > to || to > data_.size()) {
    throw FormatError("a range " + std::to_string(from) + ".." + std::to_string(to) +
                      " outside the " + std::to_string(data_.size()) + " bytes at offset " +
                      std::to_string(origin_));
  }
  return BitReader(data_.subspan(from, to - from), origin_ + from);
}

std::string BitReader::cString() {
  align();
  std::string text;
  while (position_ < data_.size()) {
    uint8_t byte = data_[position_++];
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

Rect BitReader::rect() {
  align();
  unsigned bits = ub(5);
  Rect rect;
  rect.xMin = sb(bits);
  rect.xMax = sb(bits);
  rect.yMin = sb(bits);
  rect.yMax = sb(bits);
  align();
  return rect;
}

Matrix BitReader::matrix() {
  align();
  Matrix matrix;
  if (flag()) {
    unsigned bits = ub(5);
    matrix.scaleX = sb(bits);
    matrix.scaleY = sb(bits);
  }
  if (flag()) {
    unsigned bits = ub(5);
    matrix.rotateSkew0 = sb(bits);
    matrix.rotateSkew1 = sb(bits);
  }
  unsigned bits = ub(5);
  matrix.translateX = sb(bits);
  matrix.translateY = sb(bits);
  align();
  return matrix;
}

Rgba BitReader::rgb() {
  Rgba color;
  color.r = u8();
  color.g = u8();
  color.b = u8();
  return color;
}

Rgba BitReader::rgba() {
  Rgba color = rgb();
  color.a = u8();
  return color;
}

Rgba BitReader::argb() {
  Rgba color;
  color.a = u8();
  color.r = u8();
  color.g = u8();
  color.b = u8();
  return color;
}

ColorTransform BitReader::colorTransform(bool withAlpha) {
  align();
  bool hasAdd = flag();
  bool hasMult = flag();
  unsigned bits = ub(4);
  ColorTransform transform;
  if (hasMult) {
    transform.multR = static_cast<int16_t>(sb(bits));
    transform.multG = static_cast<int16_t>(sb(bits));
    transform.multB = static_cast<int16_t>(sb(bits));
    if (withAlpha) transform.multA = static_cast<int16_t>(sb(bits));
  }
  if (hasAdd) {
    transform.addR = static_cast<int16_t>(sb(bits));
    transform.addG = static_cast<int16_t>(sb(bits));
    transform.addB = static_cast<int16_t>(sb(bits));
    if (withAlpha) transform.addA = static_cast<int16_t>(sb(bits));
  }
  align();
  return transform;
}

}  // namespace orv::swf
