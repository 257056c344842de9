/*
 * Decides what form of a movie is stored and what to say about it. The storing side looks at the
 * signature bytes alone and re-compresses ZWS movies by way of the uncompressed form; the warning
 * side parses the whole movie with the player's own reader.
 */
#include "tools/orvpack/MovieCheck.h"

#include "player/swf/Compression.h"
#include "player/swf/Movie.h"
#include "player/swf/MovieReader.h"

namespace orv::pack {

Bytes storableMovie(Bytes movie, std::string& problem) {
  // Input shorter than the signature is returned as it is, so an empty movie comes back empty with
  // `problem` untouched. A caller has to test `problem`, not emptiness, to notice a failure.
  if (movie.size() < 3 || movie[0] != 'Z' || movie[1] != 'W' || movie[2] != 'S') return movie;
  const swf::BytesResult plain = swf::decompressToFws(movie);
  if (!plain.ok()) {
    problem = "the LZMA-compressed movie cannot be unpacked: " + plain.error;
    return {};
  }
  return swf::compressToCws(plain.bytes);
}

std::vector<std::string> movieWarnings(const Bytes& movie) {
  const swf::ReadResult parsed = swf::readMovie(movie);
  if (!parsed.ok()) return {"orv's player cannot read this movie (" + parsed.error + ")"};
  if (swf::movieUsesActionScript3(*parsed.movie)) {
    return {"the movie carries ActionScript 3, which orv's player does not run: "
            "it will show its first frame's shapes and nothing of its scripts"};
  }
  return {};
}

}  // namespace orv::pack
