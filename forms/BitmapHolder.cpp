/*
 * Turns the bytes of a BMP file into a bitmap that suits the screen. bmp::readLayout checks the
 * ranges first, and CreateDIBitmap is then given the parts it found. The dimensions are asked of
 * the finished bitmap and not stored.
 */
#include "forms/BitmapHolder.h"

#include <cstring>

#include "forms/BmpLayout.h"

namespace orv {

bool BitmapHolder::loadFromBmp(const std::vector<std::uint8_t>& bytes) {
  // Released before the checks, so a failed load leaves no old picture behind.
  release();
  const std::optional<bmp::Layout> layout = bmp::readLayout(bytes.data(), bytes.size());
  if (!layout) return false;
  // The information is copied out so that the window system reads an
  // aligned structure of exactly the checked length.
  std::vector<std::uint32_t> info((layout->infoSize + 3) / 4, 0);
  std::memcpy(info.data(), bytes.data() + bmp::Layout::kInfoOffset, layout->infoSize);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  HDC screen = GetDC(nullptr);
  bitmap_ = CreateDIBitmap(screen, header, CBM_INIT, bytes.data() + layout->pixelOffset,
                           reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap_ != nullptr;
}

void BitmapHolder::release() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

std::int32_t BitmapHolder::width() const {
  BITMAP described = {};
  return bitmap_ && GetObjectW(bitmap_, sizeof described, &described) ? described.bmWidth : 0;
}

std::int32_t BitmapHolder::height() const {
  BITMAP described = {};
  // Positive even for a file with top-down rows, whose header height is negative.
  return bitmap_ && GetObjectW(bitmap_, sizeof described, &described) ? described.bmHeight : 0;
}

}  // namespace orv
