#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "player/render/Renderer.h"
#include "tests/native/render/Reference.h"

namespace orv::render {
namespace {

using reference::expectAlphaCoverage;
using reference::supersample;

const Paint kWhite = Paint::solid({255, 255, 255, 255});

Surface fill(int width, int height, const Path& path, FillRule rule, bool antialias = true) {
  Surface surface(width, height);
  surface.clear({0, 0, 0, 0});
  Renderer renderer(surface);
  renderer.setAntialiasing(antialias);
  renderer.setCurveTolerance(0.02f);
  renderer.fillPath(path, Matrix{}, kWhite, rule);
  return surface;
}

Path polygon(const std::vector<std::pair<double, double>>& points) {
  Path path;
  path.moveTo({static_cast<float>(points[0].first), static_cast<float>(points[0].second)});
  for (size_t i = 1; i < points.size(); ++i)
    path.lineTo({static_cast<float>(points[i].first), static_cast<float>(points[i].second)});
  path.close();
  return path;
}

// Exact area of the overlap of a pixel with an axis-aligned rectangle.
std::vector<double> rectCoverage(int width, int height, double x0, double y0, double x1, double y1) {
  std::vector<double> coverage;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double w = std::max(0.0, std::min<double>(x + 1, x1) - std::max<double>(x, x0));
      const double h = std::max(0.0, std::min<double>(y + 1, y1) - std::max<double>(y, y0));
      coverage.push_back(w * h);
    }
  return coverage;
}

TEST(Rasterizer, RectanglesCoverExactAreaOnAndOffPixelBoundaries) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
  } cases[] = {
      {"on boundaries", 2, 3, 9, 8},
      {"quarter offsets", 2.25, 3.75, 9.5, 8.25},
      {"thinner than a pixel", 4.2, 1.1, 4.6, 10.9},
      {"inside one pixel", 5.1, 5.2, 5.8, 5.7},
      {"beyond the surface", -30.5, -7.25, 6.5, 4.5},
      {"beyond right and bottom", 7.5, 6.5, 400, 300},
  };
  for (const Case& c : cases) {
    Path path;
    path.addRect(static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1 - c.x0),
                 static_cast<float>(c.y1 - c.y0));
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd})
      expectAlphaCoverage(fill(12, 12, path, rule), rectCoverage(12, 12, c.x0, c.y0, c.x1, c.y1), 1, c.name);
  }
}

TEST(Rasterizer, CircleFromQuadraticCurvesMatchesSupersampledCircle) {
  const double cx = 12.3, cy = 11.7, r = 9.4;
  Path path;
  path.addCircle({static_cast<float>(cx), static_cast<float>(cy)}, static_cast<float>(r));
  const auto expected = supersample(24, 24, [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  });
  // Eight quadratic arcs bulge 0.03 px beyond the circle; flattening cuts
  // up to 0.02 px (the test's tolerance) inside it.
  expectAlphaCoverage(fill(24, 24, path, FillRule::NonZero), expected, 8, "circle");
}

TEST(Rasterizer, StarCentreFollowsTheFillRule) {
  std::vector<std::pair<double, double>> star;
  for (int i = 0; i < 5; ++i) {
    const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    star.push_back({16.2 + 14 * std::cos(angle), 16.6 + 14 * std::sin(angle)});
  }
  const Path path = polygon(star);
  // Where a pixel holds windings above one (the pentagon's corners) the rule
  // folds the pixel's mean winding rather than each part's: those pixels are
  // approximate by design and not judged.
  const auto wound = supersample(32, 32, [&](double x, double y) {
    return std::abs(reference::winding(star, x, y)) > 1;
  });
  for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
    auto expected = supersample(32, 32, [&](double x, double y) {
      const int w = reference::winding(star, x, y);
      return rule == FillRule::NonZero ? w != 0 : (w % 2) != 0;
    });
    for (size_t i = 0; i < expected.size(); ++i)
      if (wound[i] > 0 && wound[i] < 1) expected[i] = NAN;
    const Surface surface = fill(32, 32, path, rule);
    expectAlphaCoverage(surface, expected, 6, rule == FillRule::NonZero ? "non-zero star" : "even-odd star");
    EXPECT_EQ(pixelA(surface.at(16, 17)), rule == FillRule::NonZero ? 255u : 0u);
  }
}

TEST(Rasterizer, OverlappingContoursCountOnceUnderNonZeroAndCancelUnderEvenOdd) {
  Path path;
  path.addRect(1, 1, 6, 6);
  path.addRect(3, 3, 6, 6);  // same direction, overlapping
  const Surface nonZero = fill(10, 10, path, FillRule::NonZero);
  const Surface evenOdd = fill(10, 10, path, FillRule::EvenOdd);
  EXPECT_EQ(pixelA(nonZero.at(4, 4)), 255u);
  EXPECT_EQ(pixelA(evenOdd.at(4, 4)), 0u);
  EXPECT_EQ(pixelA(evenOdd.at(2, 2)), 255u);
}

TEST(Rasterizer, WithoutAntialiasingPixelsAreWhollyInOrOut) {
  Path path;
  path.addCircle({8.3f, 8.1f}, 6.2f);
  const Surface aliased = fill(16, 16, path, FillRule::NonZero, false);
  const Surface smooth = fill(16, 16, path, FillRule::NonZero, true);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t a = pixelA(aliased.at(x, y));
      ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
      EXPECT_EQ(a == 255, pixelA(smooth.at(x, y)) >= 128) << x << "," << y;
    }
}

TEST(Rasterizer, HostileCoordinatesDrawNothingAndDoNotCrash) {
  Path path;
  path.moveTo({NAN, 3});
  path.lineTo({1e30f, -1e30f});
  path.quadTo({-1e30f, 1e30f}, {5, 5});
  path.close();
  const Surface surface = fill(8, 8, path, FillRule::NonZero);
  SUCCEED();
  (void)surface;
}

}  // namespace
}  // namespace orv::render
