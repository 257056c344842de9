// Any bytes: the reader either gives a movie or an error, within the time
// and memory limits of the run. A movie it gives must survive being written
// and read again, and its bitmaps must decode or fail cleanly.

#include <cstddef>
#include <cstdint>
#include <span>

#include "player/swf/MovieReader.h"
#include "player/swf/Writer.h"

namespace {

using namespace orv::swf;

void decodeBitmaps(const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) {
    if (const auto* lossless = std::get_if<DefineBitsLossless>(&tag.body)) {
      decodeLossless(*lossless);
    } else if (const auto* jpeg = std::get_if<DefineBitsJpeg>(&tag.body)) {
      decodeJpegAlpha(*jpeg, 16, 16);
    } else if (const auto* sprite = std::get_if<DefineSprite>(&tag.body)) {
      decodeBitmaps(sprite->tags);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadResult result = readMovie(std::span<const uint8_t>(data, size));
  if (!result.ok()) {
    if (result.error.empty()) __builtin_trap();  // a failure must say why
    return 0;
  }
  decodeBitmaps(result.movie->tags);
  ReadResult again = readMovie(writeMovie(*result.movie));
  if (!again.ok()) __builtin_trap();
  return 0;
}
