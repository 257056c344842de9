#include "player/swf/BitWriter.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace orv::swf {

void BitWriter::u8(uint32_t value) {
  align();
  data_.push_back(static_cast<uint8_t>(value));
}

void BitWriter::u16(uint32_t value) {
  u8(value & 0xFF);
  u8((value >> 8) & 0xFF);
}

void BitWriter::u32(uint32_t value) {
  for (int i = 0; i < 4; ++i) u8((value >> (8 * i)) & 0xFF);
}

void BitWriter::f32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  u32(bits);
}

void BitWriter::encodedU32(uint32_t value) {
  do {
    uint32_t byte = value & 0x7F;
    value >>= 7;
    u8(value ? (byte | 0x80) : byte);
  } while (value);
}

void BitWriter::ub(unsigned bits, uint32_t value) {
  for (unsigned i = bits; i-- > 0;) {
    currentByte_ = static_cast<uint8_t>((currentByte_ << 1) | ((value >> i) & 1u));
    if (++bitCount_ == 8) {
      data_.push_back(currentByte_);
      currentByte_ = 0;
      bitCount_ = 0;
    }
  }
}

void BitWriter::align() {
  if (bitCount_ == 0) return;
  data_.push_back(static_cast<uint8_t>(currentByte_ << (8 - bitCount_)));
  currentByte_ = 0;
  bitCount_ = 0;
}

void BitWriter::bytes(std::span<const uint8_t> data) {
  align();
  data_.insert(data_.end(), data.begin(), data.end());
}

void BitWriter::cString(std::string_view text) {
  align();
  data_.insert(data_.end(), text.begin(), text.end());
  data_.push_back(0);
}

unsigned BitWriter::unsignedBits(uint32_t value) {
  unsigned bits = 0;
  while (value) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

unsigned BitWriter::signedBits(int32_t value) {
  if (value == 0) return 0;
  uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return unsignedBits(magnitude) + 1;
}

// The widest field of a record; `limit` is what its bit-count field can say
// (a value read from a movie always fits it).
static unsigned signedBitsOf(std::initializer_list<int32_t> values, unsigned limit = 31) {
  unsigned bits = 0;
  for (int32_t value : values) bits = std::max(bits, BitWriter::signedBits(value));
  return std::min(bits, limit);
}

void BitWriter::rect(const Rect& rect) {
  align();
  unsigned bits = signedBitsOf({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
  ub(5, bits);
  sb(bits, rect.xMin);
  sb(bits, rect.xMax);
  sb(bits, rect.yMin);
  sb(bits, rect.yMax);
  align();
}

void BitWriter::matrix(const Matrix& matrix) {
  align();
  bool hasScale = matrix.scaleX != (1 << 16) || matrix.scaleY != (1 << 16);
  flag(hasScale);
  if (hasScale) {
    unsigned bits = signedBitsOf({matrix.scaleX, matrix.scaleY});
    ub(5, bits);
    sb(bits, matrix.scaleX);
    sb(bits, matrix.scaleY);
  }
  bool hasRotate = matrix.rotateSkew0 != 0 || matrix.rotateSkew1 != 0;
  flag(hasRotate);
  if (hasRotate) {
    unsigned bits = signedBitsOf({matrix.rotateSkew0, matrix.rotateSkew1});
    ub(5, bits);
    sb(bits, matrix.rotateSkew0);
    sb(bits, matrix.rotateSkew1);
  }
  unsigned bits = signedBitsOf({matrix.translateX, matrix.translateY});
  ub(5, bits);
  sb(bits, matrix.translateX);
  sb(bits, matrix.translateY);
  align();
}

void BitWriter::rgb(const Rgba& color) {
  u8(color.r);
  u8(color.g);
  u8(color.b);
}

void BitWriter::rgba(const Rgba& color) {
  rgb(color);
  u8(color.a);
}

void BitWriter::argb(const Rgba& color) {
  u8(color.a);
  rgb(color);
}

void BitWriter::colorTransform(const ColorTransform& t, bool withAlpha) {
  align();
  bool hasMult = t.multR != 256 || t.multG != 256 || t.multB != 256 || (withAlpha && t.multA != 256);
  bool hasAdd = t.addR != 0 || t.addG != 0 || t.addB != 0 || (withAlpha && t.addA != 0);
  unsigned bits = 1;
  if (hasMult) bits = std::max(bits, signedBitsOf({t.multR, t.multG, t.multB, withAlpha ? t.multA : 0}, 15));
  if (hasAdd) bits = std::max(bits, signedBitsOf({t.addR, t.addG, t.addB, withAlpha ? t.addA : 0}, 15));
  flag(hasAdd);
  flag(hasMult);
  ub(4, bits);
  if (hasMult) {
    sb(bits, t.multR);
    sb(bits, t.multG);
    sb(bits, t.multB);
    if (withAlpha) sb(bits, t.multA);
  }
  if (hasAdd) {
    sb(bits, t.addR);
    sb(bits, t.addG);
    sb(bits, t.addB);
    if (withAlpha) sb(bits, t.addA);
  }
  align();
}

}  // namespace orv::swf
