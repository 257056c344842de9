#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The outline of a shaped form: every pixel that is not pure black belongs to
// it. The outline is collected as one-pixel-high runs and handed out in
// batches, each of which becomes one partial region of the window system.
namespace orv::shape {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const Rect&) const = default;
};

// Runs are flushed in batches of at most this many rectangles, so that no
// single region request grows larger than that.
inline constexpr std::size_t kRectsPerBatch = 2000;

struct Batch {
  std::vector<Rect> rects;
  // Starts as (0x7FFFFFFF, 0x7FFFFFFF, 0, 0) and widens with every run.
  Rect bounds;
};

// 32-bit pixels (blue, green, red, unused) of a bottom-up image: the first
// row in memory is the bottom row of the picture. The row step is in bytes.
struct BottomUpImage {
  const std::uint8_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t rowStep = 0;
};

// Scans the image from its top row down and calls `flush` for every full
// batch and once more at the end for what is left, even when that is nothing.
void collectRuns(const BottomUpImage& image, const std::function<void(const Batch&)>& flush);

}  // namespace orv::shape
