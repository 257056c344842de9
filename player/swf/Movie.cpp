#include "player/swf/Movie.h"

namespace orv::swf {

bool movieUsesActionScript3(const Movie& movie) {
  for (const Tag& tag : movie.tags) {
    if (std::holds_alternative<DoAbc>(tag.body)) return true;
    if (const auto* attributes = std::get_if<FileAttributes>(&tag.body)) {
      if (attributes->actionScript3()) return true;
    }
  }
  return false;
}

}  // namespace orv::swf
