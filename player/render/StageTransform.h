#pragma once

#include <optional>
#include <string_view>

#include "player/render/Geometry.h"

namespace orv::render {

// How the stage fills a viewport of another size.
enum class ScaleMode {
  ShowAll,   // whole stage visible, aspect kept, borders where the shapes differ
  NoBorder,  // viewport filled, aspect kept, stage cropped
  ExactFit,  // stretched to the viewport in each direction
  NoScale,   // one twentieth of a pixel per twip whatever the viewport
};

// Alignment bits, numbered as the player's align mode number has them; none
// set centres the stage in both directions.
enum StageAlign : unsigned {
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignTop = 4,
  kAlignBottom = 8,
};

// The stage rectangle in twips, as the movie's header gives it.
struct StageRect {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The matrix from stage twips to viewport pixels. Offsets are whole pixels so
// that content drawn on pixel boundaries stays sharp.
Matrix stageTransform(const StageRect& stage, int viewportWidth, int viewportHeight, ScaleMode mode,
                      unsigned align);

// "ShowAll", "NoBorder", "ExactFit", "NoScale", in any letter case.
std::optional<ScaleMode> parseScaleMode(std::string_view text);
// Letters T, B, L, R in any order and case ("TL", "b", "" for centred);
// anything else is ignored. Left wins over right and top over bottom.
unsigned parseStageAlign(std::string_view text);

}  // namespace orv::render
