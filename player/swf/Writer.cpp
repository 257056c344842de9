/*
 * Builds a movie in memory tag by tag and turns it into file bytes. Definitions and control tags
 * go through add, which appends them to the timeline being built. Open sprites form a stack of
 * timelines above the main one, and closing a sprite folds it into a single tag. The result is
 * taken from the main timeline, so a sprite must be closed before it can appear there.
 */
#include "player/swf/Writer.h"

#include <zlib.h>

#include <cmath>
#include <type_traits>

#include "player/swf/Codec.h"
#include "player/swf/Compression.h"

namespace orv::swf {

std::vector<uint8_t> writeMovie(const Movie& movie, OutputCompression compression) {
  BitWriter writer;
  // The four zeros hold the place of the file length, which is known only once all tags are
  // written.
  writer.bytes(std::vector<uint8_t>{'F', 'W', 'S', movie.header.version, 0, 0, 0, 0});
  writer.rect(movie.header.stage);
  writer.u16(movie.header.frameRate);
  writer.u16(movie.header.frameCount);
  for (const Tag& tag : movie.tags) codec::writeTag(writer, tag.body, movie.header.version);
  std::vector<uint8_t> file = writer.take();
  uint32_t length = static_cast<uint32_t>(file.size());
  // Stores the length with the low byte first: 300 bytes become 2C 01 00 00. It counts the
  // uncompressed file with its header, so it has to be filled in before compression.
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(length >> (8 * i));
  if (compression == OutputCompression::Zlib) return compressToCws(file);
  return file;
}

Writer::Writer(uint8_t version) {
  header_.version = version;
  // The main timeline stays at the bottom of the stack for the life of the writer; endSprite does
  // not pop it.
  timelines_.emplace_back();
}

void Writer::setStageSize(int32_t widthPixels, int32_t heightPixels) {
  // Twenty twips make a pixel, so a width of 550 is stored as 11000.
  header_.stage = Rect{0, widthPixels * 20, 0, heightPixels * 20};
}

void Writer::setFrameRate(double framesPerSecond) {
  // The rate is 8.8 fixed point, rounded to the nearest step: 12.5 becomes 3200 and 29.97 becomes
  // 7672.
  header_.frameRate = static_cast<uint16_t>(std::lround(framesPerSecond * 256.0));
}

// Gives a record a fresh id if it has an id field that is still zero, and keeps an id already set.
// Records without such a field return 0. The id is taken before body is moved into the timeline.
uint16_t Writer::add(TagBody body) {
  uint16_t id = std::visit(
      [this](auto& record) -> uint16_t {
        if constexpr (requires { record.id; }) {
          if (record.id == 0) record.id = newId();
          return record.id;
        } else {
          return 0;
        }
      },
      body);
  current().tags.emplace_back(std::move(body));
  return id;
}

// Counts the frame as well as adding the tag; a ShowFrame passed straight to add would be missing
// from the frame count.
void Writer::showFrame() {
  add(ShowFrame{});
  ++current().frames;
}

// The id is reserved here, so it can be referred to before endSprite adds the definition.
uint16_t Writer::beginSprite() {
  Timeline sprite;
  sprite.spriteId = newId();
  timelines_.push_back(std::move(sprite));
  return timelines_.back().spriteId;
}

void Writer::endSprite() {
  if (timelines_.size() < 2) return;
  Timeline done = std::move(timelines_.back());
  // Popped before add is called, so that the finished sprite lands in the timeline around it and
  // not in its own.
  timelines_.pop_back();
  DefineSprite sprite;
  sprite.id = done.spriteId;
  sprite.frameCount = done.frames;
  sprite.tags = std::move(done.tags);
  sprite.tags.emplace_back(End{});
  add(std::move(sprite));
}

void Writer::frameLabel(std::u16string name, bool namedAnchor) {
  add(FrameLabel{std::move(name), namedAnchor});
}

uint16_t Writer::defineShape(const ShapeBuilder& shape, uint8_t version) {
  return add(shape.build(newId(), version));
}

uint16_t Writer::defineRectangle(const Rect& rect, Rgba color, uint8_t version) {
  ShapeBuilder shape;
  shape.setFill0(shape.addSolidFill(color));
  shape.rectangle(rect);
  return defineShape(shape, version);
}

uint16_t Writer::defineBitsLossless(uint16_t width, uint16_t height, std::span<const uint8_t> rgba) {
  // Stored as premultiplied ARGB.
  std::vector<uint8_t> argb;
  size_t pixels = size_t{width} * height;
  argb.reserve(pixels * 4);
  // Stops at the shorter of the image and the input. The resize below then fills missing pixels
  // with zeros, which are fully transparent.
  for (size_t i = 0; i < pixels && i * 4 + 3 < rgba.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    unsigned a = p[3];
    argb.push_back(static_cast<uint8_t>(a));
    // Adding 127 rounds to the nearest value: colour 150 at alpha 100 gives 15127 / 255, which is
    // 59.
    for (int c = 0; c < 3; ++c) argb.push_back(static_cast<uint8_t>((p[c] * a + 127) / 255));
  }
  argb.resize(pixels * 4);
  uLongf bound = compressBound(static_cast<uLong>(argb.size()));
  DefineBitsLossless bitmap;
  bitmap.version = 2;
  bitmap.format = LosslessFormat::Rgb32;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.zlibData.resize(bound);
  // bound goes in as the buffer's capacity and comes back as the compressed size, to which the
  // buffer is then cut.
  compress2(bitmap.zlibData.data(), &bound, argb.data(), static_cast<uLong>(argb.size()), Z_BEST_COMPRESSION);
  bitmap.zlibData.resize(bound);
  return add(std::move(bitmap));
}

uint16_t Writer::defineBitsJpeg2(std::vector<uint8_t> imageData) {
  DefineBitsJpeg jpeg;
  jpeg.version = 2;
  jpeg.imageData = std::move(imageData);
  return add(std::move(jpeg));
}

void Writer::placeObject(uint16_t depth, uint16_t characterId, const Matrix& matrix,
                         std::optional<std::u16string> name) {
  PlaceObject place;
  place.version = 2;
  place.depth = depth;
  place.characterId = characterId;
  place.matrix = matrix;
  place.name = std::move(name);
  add(std::move(place));
}

void Writer::removeObject(uint16_t depth) {
  RemoveObject remove;
  remove.depth = depth;
  add(remove);
}

void Writer::doInitAction(uint16_t spriteId, std::vector<uint8_t> actions) {
  add(DoInitAction{spriteId, std::move(actions)});
}

void Writer::exportAsset(uint16_t id, std::u16string name) {
  add(ExportAssets{{Asset{id, std::move(name)}}});
}

void Writer::scriptLimits(uint16_t maxRecursionDepth, uint16_t scriptTimeoutSeconds) {
  add(ScriptLimits{maxRecursionDepth, scriptTimeoutSeconds});
}

// Works on a copy, so the End tag is not left in the timeline and building can go on afterwards.
// Sprites still open are not included.
Movie Writer::movie() const {
  Movie movie;
  movie.header = header_;
  movie.header.frameCount = timelines_.front().frames;
  movie.tags = timelines_.front().tags;
  movie.tags.emplace_back(End{});
  return movie;
}

std::vector<uint8_t> Writer::finish(OutputCompression compression) const {
  return writeMovie(movie(), compression);
}

}  // namespace orv::swf
