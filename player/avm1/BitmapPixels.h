#pragma once
// The pixels of a BitmapData: 32-bit ARGB kept premultiplied by alpha, as
// the player keeps them. Colours go in and come out unpremultiplied, so a
// colour read back from a translucent pixel carries the rounding of that
// round trip, which scripts can see.
#include <cstdint>
#include <vector>

namespace avm1 {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Premultiplied <-> straight ARGB, with the player's rounding.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t premultiplied);

class BitmapPixels {
 public:
  BitmapPixels(int width, int height, bool transparent, std::uint32_t fillArgb);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Straight ARGB; 0 outside the bitmap. Opaque bitmaps report alpha 255.
  std::uint32_t get(int x, int y) const;
  // Stores a straight colour; an opaque bitmap drops its alpha.
  void set(int x, int y, std::uint32_t argb);
  // The stored premultiplied value, for operations that work on it directly.
  std::uint32_t raw(int x, int y) const { return pixels_[index(x, y)]; }
  void setRaw(int x, int y, std::uint32_t premultiplied) { pixels_[index(x, y)] = premultiplied; }

  // The part of a rectangle inside the bitmap.
  PixelRect clip(PixelRect r) const;
  void fill(PixelRect r, std::uint32_t argb);

  const std::vector<std::uint32_t>& data() const { return pixels_; }
  std::vector<std::uint32_t>& data() { return pixels_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  bool transparent_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace avm1
