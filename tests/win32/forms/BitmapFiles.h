/*
 * Builds an uncompressed 24-bit BMP in memory: both headers first, then the pixels the painter
 * callback returns.
 */
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "project/Bytes.h"

namespace orv::test {

// A 24-bit BMP file of the given size, each pixel from the painter (0xRRGGBB).
inline Bytes bitmapFile(int width, int height, const std::function<std::uint32_t(int, int)>& paint) {
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  Bytes bytes(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + rowBytes * height, 0);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfSize = static_cast<DWORD>(bytes.size());
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
  for (int y = 0; y < height; ++y) {
    // A positive biHeight means bottom-up rows, so the painter's y = 0 goes last in the file.
    std::uint8_t* row = bytes.data() + file.bfOffBits + (height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = paint(x, y);
      // Pixels are stored blue, green, red.
      row[3 * x] = rgb & 0xFF;
      row[3 * x + 1] = (rgb >> 8) & 0xFF;
      row[3 * x + 2] = (rgb >> 16) & 0xFF;
    }
  }
  return bytes;
}

}  // namespace orv::test
