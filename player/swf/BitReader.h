#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "player/swf/Types.h"

namespace orv::swf {

// Reads the little-endian bytes and the most-significant-bit-first bit fields
// of a movie. Every read checks what is left and throws FormatError instead of
// reading past the end. Byte reads first drop any bits left in the current
// byte, as the format's records are byte aligned.
class BitReader {
 public:
  // `origin` is the offset of `data` in the movie, so errors name the place
  // in the file rather than in a sub-range.
  explicit BitReader(std::span<const uint8_t> data, size_t origin = 0);

  size_t position() const { return position_; }
  size_t offset() const { return origin_ + position_; }
  size_t remaining() const { return data_.size() - position_; }
  bool atEnd() const { return position_ >= data_.size(); }

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  int16_t s16() { return static_cast<int16_t>(u16()); }
  int32_t s32() { return static_cast<int32_t>(u32()); }
  float f32();
  // The variable-length unsigned integer of 7 bits per byte.
  uint32_t encodedU32();

  uint32_t ub(unsigned bits);
  int32_t sb(unsigned bits);
  bool flag() { return ub(1) != 0; }
  void align() { bitCount_ = 0; }

  std::span<const uint8_t> bytes(size_t count);
  std::span<const uint8_t> rest() { return bytes(remaining()); }
  void skip(size_t count) { bytes(count); }
  // A reader over the next `count` bytes; this reader moves past them.
  BitReader sub(size_t count);
  // A reader over [from, to) of this reader's data, measured from its start.
  BitReader slice(size_t from, size_t to) const;

  // The bytes up to a zero byte (consumed, not returned). A string without
  // its terminator runs to the end of the data.
  std::string cString();

  // Refuses a count of records that could not fit in what is left, each
  // record taking at least `minimumBytes`; callers use it before reserving.
  void requireRoomFor(size_t count, size_t minimumBytes, const char* what) const;

  Rect rect();
  Matrix matrix();
  Rgba rgb();
  Rgba rgba();
  Rgba argb();
  ColorTransform colorTransform(bool withAlpha);

 private:
  void need(size_t count, const char* what) const;

  std::span<const uint8_t> data_;
  size_t origin_;
  size_t position_ = 0;
  uint8_t currentByte_ = 0;
  unsigned bitCount_ = 0;  // bits of currentByte_ not yet read
};

}  // namespace orv::swf
