/*
 * Builds small movies in memory and reads back what a player makes of them. A test starts a writer
 * on a fixed stage, defines shapes, places them by the returned id, ends each frame itself, and
 * hands the writer to a player. After running frames it looks at the traced lines or at single
 * pixels of a rendered surface. Arguments are in pixels and are converted to twips, 20 to a pixel,
 * on the way into the movie.
 */
#include "tests/native/display/MovieFixtures.h"

#include "player/swf/ShapeBuilder.h"
#include "tests/native/display/TestPlayer.h"

namespace orv::display::test {

swf::Writer stageWriter(uint8_t version) {
  swf::Writer writer(version);
  writer.setStageSize(100, 100);
  writer.setFrameRate(10);
  writer.backgroundColor({255, 255, 255, 255});
  return writer;
}

swf::Matrix at(int32_t x, int32_t y) {
  swf::Matrix m;
  m.translateX = x * 20;
  m.translateY = y * 20;
  return m;
}

uint16_t square(swf::Writer& writer, int side, swf::Rgba color) {
  return writer.defineRectangle({0, side * 20, 0, side * 20}, color);
}

void place(swf::Writer& writer, uint16_t depth, uint16_t id, const swf::Matrix& matrix,
           std::optional<uint16_t> clipDepth, std::optional<std::u16string> name) {
  swf::PlaceObject p;
  p.depth = depth;
  p.characterId = id;
  p.matrix = matrix;
  p.clipDepth = clipDepth;
  p.name = std::move(name);
  writer.add(p);
}

void moveTo(swf::Writer& writer, uint16_t depth, const swf::Matrix& matrix) {
  swf::PlaceObject p;
  p.depth = depth;
  // The move flag with no character id changes whatever already stands at this depth instead of
  // placing something new.
  p.move = true;
  p.matrix = matrix;
  writer.add(p);
}

std::vector<uint8_t> traceAction(std::u16string_view text, int version) {
  ::swf::ActionAssembler a(version);
  a.push(std::u16string(text));
  a.op(::swf::ActionCode::Trace);
  return a.finish();
}

std::unique_ptr<Player> playerFor(const swf::Writer& writer, bool withScripts) {
  auto player = makePlayer(withScripts);
  std::string error;
  // Gives a null pointer when the movie does not load; the error text is dropped.
  if (!player->loadFromMemory(writer.finish(), u"file:///test/movie.swf", error)) return nullptr;
  return player;
}

std::vector<std::u16string>& collectTrace(Player& player) {
  auto lines = std::make_shared<std::vector<std::u16string>>();
  // The handler's copy of the pointer is the one that outlives this function. The returned
  // reference is therefore valid only until the player is destroyed or given another trace
  // handler.
  player.setTraceHandler([lines](std::u16string_view line) { lines->emplace_back(line); });
  // The handler keeps the list alive for as long as the player does.
  return *lines;
}

render::Surface renderStage(Player& player) {
  render::Surface surface(player.stageWidthPixels(), player.stageHeightPixels());
  player.render(surface);
  return surface;
}

swf::Rgba pixel(const render::Surface& surface, int x, int y) {
  // Surfaces hold premultiplied colour, so it is converted back before a test compares it with a
  // plain RGBA value.
  const auto c = render::unpremultiply(surface.at(x, y));
  return {c.r, c.g, c.b, c.a};
}

}  // namespace orv::display::test
