#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "player/swf/Types.h"

namespace orv::swf {

// The writing side of BitReader: little-endian bytes, MSB-first bit fields,
// and the packed records (RECT, MATRIX, CXFORM) in their smallest form.
class BitWriter {
 public:
  void u8(uint32_t value);
  void u16(uint32_t value);
  void u32(uint32_t value);
  void s16(int32_t value) { u16(static_cast<uint16_t>(value)); }
  void s32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void f32(float value);
  void encodedU32(uint32_t value);

  void ub(unsigned bits, uint32_t value);
  void sb(unsigned bits, int32_t value) { ub(bits, static_cast<uint32_t>(value)); }
  void flag(bool value) { ub(1, value ? 1 : 0); }
  // Pads the current byte with zero bits.
  void align();

  void bytes(std::span<const uint8_t> data);
  // The bytes and a terminating zero.
  void cString(std::string_view text);

  void rect(const Rect& rect);
  void matrix(const Matrix& matrix);
  void rgb(const Rgba& color);
  void rgba(const Rgba& color);
  void argb(const Rgba& color);
  void colorTransform(const ColorTransform& transform, bool withAlpha);

  size_t size() const { return data_.size(); }
  std::vector<uint8_t>& data() { align(); return data_; }
  std::vector<uint8_t> take() { align(); return std::move(data_); }

  // Bits needed to store the value as an unsigned or a signed field.
  static unsigned unsignedBits(uint32_t value);
  static unsigned signedBits(int32_t value);

 private:
  std::vector<uint8_t> data_;
  uint8_t currentByte_ = 0;
  unsigned bitCount_ = 0;  // bits already placed in currentByte_
};

}  // namespace orv::swf
