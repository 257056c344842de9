#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "player/swf/Movie.h"

namespace orv::swf {

struct ReadResult {
  std::optional<Movie> movie;
  std::string error;  // when there is no movie: what is wrong, with the tag and offset
  bool ok() const { return movie.has_value(); }
};

// Reads a whole FWS, CWS or ZWS movie. Nothing in the file is trusted: a
// length or count that the data cannot hold fails the read with a message
// instead of reading past the end or allocating for it.
ReadResult readMovie(std::span<const uint8_t> file);

}  // namespace orv::swf
