#pragma once

#include <optional>
#include <string>
#include <vector>

#include "player/render/StageTransform.h"

namespace orv::orvplay {

struct Options {
  std::string movie;
  int frames = 1;
  std::string png;       // one picture after the last frame
  std::string pngEvery;  // a folder: one picture per frame
  int width = 0;         // 0: the movie's own stage size
  int height = 0;
  render::ScaleMode scale = render::ScaleMode::ShowAll;
  bool highQuality = true;
  std::string font;  // the device font file; empty for the built-in default
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // when there are none
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace orv::orvplay
