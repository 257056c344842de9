#pragma once

#include <string>
#include <vector>

#include "project/Bytes.h"

namespace orv::pack {

// A movie as the packager stores it. LZMA-compressed (ZWS) movies are
// re-compressed with zlib (CWS), because the Windows runtime has no LZMA
// decoder; every other movie is stored as it is. Empty with `problem` set
// when a ZWS movie cannot be unpacked.
Bytes storableMovie(Bytes movie, std::string& problem);

// What the author should hear about a movie the runtime will play: that
// the engine cannot read it, or that it carries ActionScript 3, which the
// engine does not run. Empty when there is nothing to say.
std::vector<std::string> movieWarnings(const Bytes& movie);

}  // namespace orv::pack
