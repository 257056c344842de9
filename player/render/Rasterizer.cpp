/*
 * Turns line segments into rows of 0..255 pixel coverage for a sink. It narrows the work to the
 * clip and the segments' bounding box, shifts each segment so that this area's corner is the
 * origin, clips it and adds its signed area to a cell buffer. Only after the last segment are the
 * rows summed from left to right and handed out. The buffers are members shared by all these
 * steps, so a sink must not start another fill on the same Rasterizer.
 */
#include "player/render/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::render {

namespace {

// Winding w covers like w mod 2 folded onto 0..1: 0.5 -> 0.5, 1 -> 1, 1.5 ->
// 0.5, 2 -> 0. Truncation is floor here (never negative) and much cheaper.
inline float evenOddFold(float sum) {
  // The sign only tells which way the outline runs, so it is dropped.
  const float f = std::fabs(sum);
  // For 3.25 the half, 1.625, truncates to 1, so folded is 1.25 and the result 0.75.
  const float folded = f - 2.0f * static_cast<float>(static_cast<int>(f * 0.5f));  // 0..2
  return 1.0f - std::fabs(1.0f - folded);
}

#if defined(__SSE2__)
// The anti-aliased loops four pixels at a time: a prefix sum inside the four
// lanes plus the running sum, then the same fold and rounding as one pixel
// at a time. Returns where the scalar loop takes over.
template <bool evenOdd>
int integrateFour(const float* row, uint8_t* out, int x, int last, float& sum) {
  // Clearing the sign bit takes the absolute value of each lane.
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f), full = _mm_set1_ps(255.0f);
  __m128 carry = _mm_set1_ps(sum);
  for (; x + 3 <= last; x += 4) {
    __m128 v = _mm_loadu_ps(row + x);
    // Lanes a, b, c, d become a, a+b, b+c, c+d here, and the shift by two lanes below completes
    // them to a, a+b, a+b+c, a+b+c+d.
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
    v = _mm_add_ps(v, carry);
    // The last lane holds the sum up to this pixel; it is copied to all lanes for the next four.
    carry = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
    __m128 c = _mm_and_ps(v, absMask);
    if constexpr (evenOdd) {
      const __m128 pairs = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(c, half)));
      const __m128 folded = _mm_sub_ps(c, _mm_add_ps(pairs, pairs));
      c = _mm_sub_ps(one, _mm_and_ps(_mm_sub_ps(one, folded), absMask));
    } else {
      c = _mm_min_ps(c, one);
    }
    const __m128i levels = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, full), half));
    // The levels are within 0..255, so the saturating packs only narrow them, leaving four bytes
    // in the low 32 bits.
    const __m128i words = _mm_packs_epi32(levels, levels);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + x, &bytes, 4);
  }
  // The scalar loop needs the running sum to finish the last pixels, three at most.
  sum = _mm_cvtss_f32(carry);
  return x;
}
#endif

}  // namespace

void Rasterizer::fill(const std::vector<Segment>& segments, FillRule rule, const IntRect& clip,
                      CoverageSink& sink) {
  if (segments.empty()) return;
  IntRect area = clip;
  {
    float minX = segments[0].from.x, maxX = minX, minY = segments[0].from.y, maxY = minY;
    for (const Segment& s : segments) {
      minX = std::min({minX, s.from.x, s.to.x});
      maxX = std::max({maxX, s.from.x, s.to.x});
      minY = std::min({minY, s.from.y, s.to.y});
      maxY = std::max({maxY, s.from.y, s.to.y});
    }
    // Casting a float beyond the int range is undefined; half the range also leaves room for the +
    // 1 below.
    auto clampInt = [](float v) {
      return static_cast<int>(std::clamp(v, static_cast<float>(INT_MIN / 2),
                                         static_cast<float>(INT_MAX / 2)));
    };
    const IntRect touched{clampInt(std::floor(minX)), clampInt(std::floor(minY)),
                          clampInt(std::floor(maxX)) + 1, clampInt(std::floor(maxY)) + 1};
    area = clip.intersect(touched);
  }
  if (area.empty()) return;

  width_ = area.width();
  height_ = area.height();
  // The two spare cells take what a segment on the right border writes: at x = width it touches
  // cells width and width + 1.
  stride_ = width_ + 2;
  const size_t cellCount = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
  // The buffer only grows. As it is all zero between fills, a new row length can be laid over it
  // without clearing.
  if (cells_.size() < cellCount) cells_.resize(cellCount, 0.0f);
  // INT_MAX marks a row that no segment has touched.
  rowMin_.assign(static_cast<size_t>(height_), INT_MAX);
  rowMax_.assign(static_cast<size_t>(height_), -1);
  if (coverage_.size() < static_cast<size_t>(stride_)) coverage_.resize(static_cast<size_t>(stride_));

  const Point origin{static_cast<float>(area.left), static_cast<float>(area.top)};
  for (const Segment& s : segments) addClipped(s.from - origin, s.to - origin);

  for (int y = 0; y < height_; ++y) {
    const int first = rowMin_[static_cast<size_t>(y)];
    if (first == INT_MAX) continue;
    // rowMax_ may point into the spare cells, which are not pixels.
    const int last = std::min(rowMax_[static_cast<size_t>(y)], width_ - 1);
    if (last >= first) {
      integrateRow(y, rule);
      sink.span(area.top + y, area.left + first, last - first + 1, coverage_.data() + first);
    }
    float* row = cells_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
    // Clears up to rowMax_ rather than last, spare cells included, and also when no span was sent;
    // anything left would show up as coverage in a later fill.
    std::memset(row + first, 0, sizeof(float) * static_cast<size_t>(rowMax_[static_cast<size_t>(y)] - first + 1));
  }
}

// Keeps the part inside 0 <= y <= height; parts left or right of the area are
// pressed onto its left or right border, where they still carry the winding
// that the pixels to their right see.
void Rasterizer::addClipped(Point from, Point to) {
  const float h = static_cast<float>(height_);
  // Segments wholly above or below reach no row. Past this test, a segment with an end outside has
  // ends at different heights, so atY never divides by zero.
  if ((from.y <= 0 && to.y <= 0) || (from.y >= h && to.y >= h)) return;
  auto atY = [](Point p, Point q, float y) {
    const float t = (y - p.y) / (q.y - p.y);
    return Point{p.x + (q.x - p.x) * t, y};
  };
  if (from.y < 0) from = atY(from, to, 0);
  else if (from.y > h) from = atY(from, to, h);
  if (to.y < 0) to = atY(to, from, 0);
  else if (to.y > h) to = atY(to, from, h);

  const float w = static_cast<float>(width_);
  // Split where the segment crosses x = 0 and x = width.
  float cuts[2];
  int cutCount = 0;
  for (float border : {0.0f, w}) {
    // Each border is crossed at most once, hence two cuts at most.
    if ((from.x < border) != (to.x < border) && from.x != to.x) {
      const float t = (border - from.x) / (to.x - from.x);
      if (t > 0 && t < 1) cuts[cutCount++] = t;
    }
  }
  if (cutCount == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
  auto pointAt = [&](float t) {
    return Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  };
  Point previous = from;
  for (int i = 0; i < cutCount; ++i) {
    const Point p = pointAt(cuts[i]);
    addInside(previous, p);
    previous = p;
  }
  addInside(previous, to);
}

void Rasterizer::addInside(Point from, Point to) {
  const float w = static_cast<float>(width_);
  // After the split a piece lies on one side of each border, so clamping turns an outside piece
  // into a vertical one of the same height. With width 10, the segment (-5,0) to (5,10) is cut at
  // (0,5), and its first half becomes (0,0) to (0,5). For pieces inside, the clamp only removes
  // rounding errors that could index outside the buffer.
  from.x = std::clamp(from.x, 0.0f, w);
  to.x = std::clamp(to.x, 0.0f, w);
  from.y = std::clamp(from.y, 0.0f, static_cast<float>(height_));
  to.y = std::clamp(to.y, 0.0f, static_cast<float>(height_));
  accumulate(from, to);
}

// Walks the segment downwards row by row and adds its deltas to the cells. In each row they add up
// to d, the signed height covered there, so every pixel further right sees the full winding.
void Rasterizer::accumulate(Point from, Point to) {
  if (from.y == to.y) return;
  float direction = 1;
  if (from.y > to.y) {
    std::swap(from, to);
    // Upward segments count negative, so the two sides of an outline cancel to the right of it.
    direction = -1;
  }
  const float dxdy = (to.x - from.x) / (to.y - from.y);
  float x = from.x;
  const int yStart = static_cast<int>(from.y);
  const int yEnd = std::min(height_, static_cast<int>(std::ceil(to.y)));
  for (int y = yStart; y < yEnd; ++y) {
    const float dy = std::min(static_cast<float>(y + 1), to.y) - std::max(static_cast<float>(y), from.y);
    // Rounding in the slope could carry x past the border and thus past the row's cells.
    const float xNext = std::clamp(x + dxdy * dy, 0.0f, static_cast<float>(width_));
    const float d = dy * direction;
    const float xa = std::min(x, xNext), xb = std::max(x, xNext);
    const float xaFloor = std::floor(xa);
    const int x0 = static_cast<int>(xaFloor);
    const float xbCeil = std::ceil(xb);
    const int x1 = static_cast<int>(xbCeil);
    float* row = cells_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
    if (x1 <= x0 + 1) {
      // Within one cell: the part of the cell right of the segment's mean x
      // is covered; the rest belongs to the cells beyond.
      const float mid = 0.5f * (x + xNext) - xaFloor;
      // A line from x = 2.25 to 2.75 over a full row has mid 0.5 and adds 0.5 to cells 2 and 3:
      // the running sum is 0.5 at pixel 2 and 1 from pixel 3 on.
      row[x0] += d - d * mid;
      row[x0 + 1] += d * mid;
    } else {
      // Across several cells: the covered area grows quadratically in the
      // first and last cell and linearly in between.
      const float s = 1.0f / (xb - xa);
      const float x0f = xa - xaFloor;
      const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
      const float x1f = xb - xbCeil + 1;
      const float aLast = 0.5f * s * x1f * x1f;
      row[x0] += d * a0;
      if (x1 == x0 + 2) {
        row[x0 + 1] += d * (1 - a0 - aLast);
      } else {
        // a1 is the coverage of the second cell. Cells store differences, so a0 is taken off; a2
        // below is likewise the coverage reached just before the last crossed cell.
        const float a1 = s * (1.5f - x0f);
        row[x0 + 1] += d * (a1 - a0);
        for (int xi = x0 + 2; xi < x1 - 1; ++xi) row[xi] += d * s;
        const float a2 = a1 + static_cast<float>(x1 - x0 - 3) * s;
        row[x1 - 1] += d * (1 - a2 - aLast);
      }
      row[x1] += d * aLast;
    }
    const size_t r = static_cast<size_t>(y);
    rowMin_[r] = std::min(rowMin_[r], x0);
    // The one-cell case writes x0 + 1 even when x1 equals x0, so the range must include it to be
    // summed and cleared.
    rowMax_[r] = std::max(rowMax_[r], std::max(x1, x0 + 1));
    x = xNext;
  }
}

// Fills coverage_ from the row's first touched cell to its last pixel; entries outside that range
// keep old values and must not be read.
void Rasterizer::integrateRow(int y, FillRule rule) {
  const size_t r = static_cast<size_t>(y);
  const int first = rowMin_[r];
  const int last = std::min(rowMax_[r], width_ - 1);
  const float* row = cells_.data() + r * static_cast<size_t>(stride_);
  uint8_t* out = coverage_.data();
  float sum = 0;
  // One loop per rule and mode keeps each loop free of branches.
  if (antialias_) {
    int x = first;
#if defined(__SSE2__)
    x = rule == FillRule::NonZero ? integrateFour<false>(row, out, first, last, sum)
                                  : integrateFour<true>(row, out, first, last, sum);
#endif
    if (rule == FillRule::NonZero) {
      for (; x <= last; ++x) {
        sum += row[x];
        out[x] = static_cast<uint8_t>(std::min(std::fabs(sum), 1.0f) * 255.0f + 0.5f);
      }
    } else {
      for (; x <= last; ++x) {
        sum += row[x];
        out[x] = static_cast<uint8_t>(evenOddFold(sum) * 255.0f + 0.5f);
      }
    }
  } else {
    if (rule == FillRule::NonZero) {
      for (int x = first; x <= last; ++x) {
        sum += row[x];
        // Negating the comparison gives 0 or -1, which becomes 0 or 255 as a byte.
        out[x] = static_cast<uint8_t>(-static_cast<int>(std::fabs(sum) >= 0.5f));
      }
    } else {
      for (int x = first; x <= last; ++x) {
        sum += row[x];
        out[x] = static_cast<uint8_t>(-static_cast<int>(evenOddFold(sum) >= 0.5f));
      }
    }
  }
}

}  // namespace orv::render
