#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "player/display/Dictionary.h"
#include "player/display/Timeline.h"
#include "player/swf/Movie.h"

namespace orv::display {

// One loaded movie file: the records, the characters made from them and the
// main timeline. Shared by every object the movie puts on stage, so that it
// lives as long as any of them.
struct MovieDefinition {
  swf::Movie movie;
  Dictionary dictionary;
  Timeline timeline;
  std::u16string url;  // as the movie sees it in _url
  bool actionScript3 = false;
  std::set<uint16_t> initActionsRun;  // sprite ids whose init actions have run

  int version() const { return movie.header.version; }

  // Builds the dictionary and main timeline; the movie must not move after.
  static std::shared_ptr<MovieDefinition> create(swf::Movie movie, std::u16string url);
};

}  // namespace orv::display
