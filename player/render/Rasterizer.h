#pragma once

#include <cstdint>
#include <vector>

#include "player/render/EdgeList.h"
#include "player/render/Geometry.h"

namespace orv::render {

enum class FillRule { NonZero, EvenOdd };

// Receives one row of coverage at a time: count values (0..255) for the
// pixels x .. x + count - 1 of row y. Rows come top to bottom.
class CoverageSink {
 public:
  virtual void span(int y, int x, int count, const uint8_t* coverage) = 0;

 protected:
  ~CoverageSink() = default;
};

// A scanline rasteriser of signed area. Each segment adds, to every pixel cell
// it passes through, the signed area it sweeps to its right inside that cell
// and the remainder to the next cell; a running sum along the row then yields
// the exact winding-weighted coverage of every pixel. The fill rule folds that
// mean winding, which is exact wherever a pixel holds windings of 0 and 1 (any
// single outline); where deeper overlaps meet inside one pixel it is the
// usual close approximation. The inner loop is one addition and a fold per
// pixel, with no branches.
class Rasterizer {
 public:
  // Without anti-aliasing a pixel is either in (exact coverage of one half or
  // more) or out.
  void setAntialiasing(bool on) { antialias_ = on; }
  bool antialiasing() const { return antialias_; }

  // Segments must be finite, as EdgeList makes them.
  void fill(const std::vector<Segment>& segments, FillRule rule, const IntRect& clip,
            CoverageSink& sink);

 private:
  void addClipped(Point from, Point to);
  void addInside(Point from, Point to);
  void accumulate(Point from, Point to);
  void integrateRow(int y, FillRule rule);

  bool antialias_ = true;
  // The cell buffer of the current fill, (width + 2) per row, kept all zero
  // between fills: every row is cleared as it is integrated.
  std::vector<float> cells_;
  std::vector<int> rowMin_, rowMax_;
  std::vector<uint8_t> coverage_;
  int width_ = 0, height_ = 0, stride_ = 0;
};

}  // namespace orv::render
