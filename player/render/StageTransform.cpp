#include "player/render/StageTransform.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orv::render {

namespace {

constexpr double kTwipsPerPixel = 20;

double alignedOffset(double viewport, double content, bool atStart, bool atEnd) {
  if (atStart) return 0;
  if (atEnd) return viewport - content;
  return std::round((viewport - content) / 2);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Matrix stageTransform(const StageRect& stage, int viewportWidth, int viewportHeight, ScaleMode mode,
                      unsigned align) {
  const double stageWidth = (stage.xMax - stage.xMin) / kTwipsPerPixel;
  const double stageHeight = (stage.yMax - stage.yMin) / kTwipsPerPixel;
  const double vw = std::max(0, viewportWidth), vh = std::max(0, viewportHeight);
  double sx = 1, sy = 1;
  if (stageWidth > 0 && stageHeight > 0) {
    switch (mode) {
      case ScaleMode::ShowAll: sx = sy = std::min(vw / stageWidth, vh / stageHeight); break;
      case ScaleMode::NoBorder: sx = sy = std::max(vw / stageWidth, vh / stageHeight); break;
      case ScaleMode::ExactFit: sx = vw / stageWidth; sy = vh / stageHeight; break;
      case ScaleMode::NoScale: break;
    }
  }
  const bool left = align & kAlignLeft, top = align & kAlignTop;
  const double ox = alignedOffset(vw, stageWidth * sx, left, !left && (align & kAlignRight));
  const double oy = alignedOffset(vh, stageHeight * sy, top, !top && (align & kAlignBottom));
  const double ax = sx / kTwipsPerPixel, ay = sy / kTwipsPerPixel;
  return {ax, 0, 0, ay, std::round(ox) - stage.xMin * ax, std::round(oy) - stage.yMin * ay};
}

std::optional<ScaleMode> parseScaleMode(std::string_view text) {
  constexpr std::pair<std::string_view, ScaleMode> names[] = {{"ShowAll", ScaleMode::ShowAll},
                                                              {"NoBorder", ScaleMode::NoBorder},
                                                              {"ExactFit", ScaleMode::ExactFit},
                                                              {"NoScale", ScaleMode::NoScale}};
  for (const auto& [name, mode] : names)
    if (equalsIgnoringCase(text, name)) return mode;
  return std::nullopt;
}

unsigned parseStageAlign(std::string_view text) {
  unsigned align = 0;
  for (char c : text) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'L': align |= kAlignLeft; break;
      case 'R': align |= kAlignRight; break;
      case 'T': align |= kAlignTop; break;
      case 'B': align |= kAlignBottom; break;
      default: break;
    }
  }
  return align;
}

}  // namespace orv::render
