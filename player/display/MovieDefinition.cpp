/*
 * Turns a parsed movie into the definition its objects share; the movie is moved into place first,
 * because the dictionary and timeline are built from it there.
 */
#include "player/display/MovieDefinition.h"

namespace orv::display {

std::shared_ptr<MovieDefinition> MovieDefinition::create(swf::Movie movie, std::u16string url) {
  auto definition = std::make_shared<MovieDefinition>();
  definition->movie = std::move(movie);
  definition->url = std::move(url);
  definition->actionScript3 = swf::movieUsesActionScript3(definition->movie);
  definition->dictionary.build(definition->movie);
  definition->timeline =
      Timeline::build(definition->movie.tags, definition->movie.header.frameCount);
  return definition;
}

}  // namespace orv::display
