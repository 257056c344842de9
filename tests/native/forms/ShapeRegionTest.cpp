/*
 * Checks how the lit pixels of a 32-bit image become rectangles for a window shape. TestImage
 * paints into a black bitmap and passes it to collectRuns, whose callback delivers batches of
 * one-row runs together with their bounds. The tests compare those batches in top-down
 * coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "forms/ShapeRegion.h"

namespace orv::shape {
namespace {

// A bottom-up 32-bit image, painted in top-down coordinates.
struct TestImage {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> pixels;

  TestImage(std::int32_t w, std::int32_t h) : width(w), height(h), pixels(4u * w * h, 0) {}

  // Flips the row, since the last one is stored first: in a 100 by 100 image, (20, 30) lands at
  // pixel 69 * 100 + 20 = 6920. Bytes go in as blue, green, red. The point must lie inside the
  // image.
  void paint(std::int32_t x, std::int32_t y, std::uint32_t rgb) {
    std::uint8_t* pixel = &pixels[4u * ((height - 1 - y) * width + x)];
    pixel[0] = rgb & 0xFF;
    pixel[1] = (rgb >> 8) & 0xFF;
    pixel[2] = (rgb >> 16) & 0xFF;
  }

  std::vector<Batch> batches() const {
    std::vector<Batch> out;
    collectRuns({pixels.data(), width, height, 4u * width},
                [&](const Batch& batch) { out.push_back(batch); });
    return out;
  }
};

TEST(ShapeRegion, WhiteSquareGivesOneRunPerRow) {
  TestImage image(100, 100);
  for (int y = 30; y < 40; ++y)
    for (int x = 20; x < 30; ++x) image.paint(x, y, 0xFFFFFF);
  const std::vector<Batch> batches = image.batches();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].rects.size(), 10u);
  for (int row = 0; row < 10; ++row) {
    // Right and bottom are exclusive, and equal runs in neighbouring rows are not merged.
    EXPECT_EQ(batches[0].rects[row], (Rect{20, 30 + row, 30, 31 + row}));
  }
  EXPECT_EQ(batches[0].bounds, (Rect{20, 30, 30, 40}));
}

TEST(ShapeRegion, AllBlackGivesOneEmptyBatch) {
  const std::vector<Batch> batches = TestImage(16, 8).batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_TRUE(batches[0].rects.empty());
  // With no run to narrow them, the bounds keep their starting extremes.
  EXPECT_EQ(batches[0].bounds, (Rect{0x7FFFFFFF, 0x7FFFFFFF, 0, 0}));
}

TEST(ShapeRegion, OnlyPureBlackIsLeftOut) {
  TestImage image(4, 1);
  image.paint(1, 0, 0x010000);
  image.paint(3, 0, 0x000001);
  const std::vector<Batch> batches = image.batches();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].rects.size(), 2u);
  EXPECT_EQ(batches[0].rects[0], (Rect{1, 0, 2, 1}));
  EXPECT_EQ(batches[0].rects[1], (Rect{3, 0, 4, 1}));
}

TEST(ShapeRegion, RunsAreFlushedInBatchesOf2000) {
  // Every other pixel lit: 2 runs per 4-pixel row, 2,001 rows of runs.
  TestImage image(4, 2001);
  for (int y = 0; y < 2001; ++y) {
    image.paint(0, y, 0xFFFFFF);
    image.paint(2, y, 0xFFFFFF);
  }
  const std::vector<Batch> batches = image.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].rects.size(), 2000u);
  EXPECT_EQ(batches[1].rects.size(), 2000u);
  // 2,001 rows of two runs make 4,002, so two are left after two full batches. The second batch
  // covers rows 1000 to 1999, and its right edge is 3 because the run at x = 2 ends there.
  EXPECT_EQ(batches[2].rects.size(), 2u);
  // Each batch has bounds of its own.
  EXPECT_EQ(batches[1].bounds, (Rect{0, 1000, 3, 2000}));
}

}  // namespace
}  // namespace orv::shape
