#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace orv {

// A device-dependent bitmap made from the bytes of a BMP file (splash
// pictures and shape bitmaps). Owns its handle.
class BitmapHolder {
 public:
  BitmapHolder() = default;
  BitmapHolder(const BitmapHolder&) = delete;
  BitmapHolder& operator=(const BitmapHolder&) = delete;
  ~BitmapHolder() { release(); }

  // False, leaving the holder empty, when the bytes are not a BMP file that
  // lies wholly within them (bmp::readLayout).
  bool loadFromBmp(const std::vector<std::uint8_t>& bytes);
  void release();

  HBITMAP handle() const { return bitmap_; }
  std::int32_t width() const;
  std::int32_t height() const;

 private:
  HBITMAP bitmap_ = nullptr;
};

}  // namespace orv
