#include "forms/ShapeRegion.h"

#include <algorithm>

namespace orv::shape {
namespace {

constexpr std::int32_t kUnboundedLow = 0x7FFFFFFF;

void resetBatch(Batch& batch) {
  batch.rects.clear();
  batch.bounds = {kUnboundedLow, kUnboundedLow, 0, 0};
}

void addRect(Batch& batch, const Rect& rect) {
  batch.rects.push_back(rect);
  batch.bounds.left = std::min(batch.bounds.left, rect.left);
  batch.bounds.top = std::min(batch.bounds.top, rect.top);
  batch.bounds.right = std::max(batch.bounds.right, rect.right);
  batch.bounds.bottom = std::max(batch.bounds.bottom, rect.bottom);
}

bool isOutlinePixel(const std::uint8_t* pixel) {
  return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0;
}

}  // namespace

void collectRuns(const BottomUpImage& image, const std::function<void(const Batch&)>& flush) {
  Batch batch;
  batch.rects.reserve(kRectsPerBatch);
  resetBatch(batch);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* row =
        image.pixels + static_cast<std::size_t>(image.height - 1 - y) * image.rowStep;
    std::int32_t x = 0;
    while (x < image.width) {
      while (x < image.width && !isOutlinePixel(row + 4 * static_cast<std::size_t>(x))) ++x;
      const std::int32_t runStart = x;
      while (x < image.width && isOutlinePixel(row + 4 * static_cast<std::size_t>(x))) ++x;
      if (x > runStart) {
        addRect(batch, {runStart, y, x, y + 1});
        if (batch.rects.size() == kRectsPerBatch) {
          flush(batch);
          resetBatch(batch);
        }
      }
    }
  }
  flush(batch);
}

}  // namespace orv::shape
