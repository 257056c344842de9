#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/swf/Movie.h"
#include "player/swf/ShapeBuilder.h"

namespace orv::swf {

enum class OutputCompression : uint8_t { None, Zlib };

// Encodes a movie: header, every tag in order. The header's frame count and
// length are written as they stand in `movie` / as the bytes come out.
std::vector<uint8_t> writeMovie(const Movie& movie, OutputCompression compression = OutputCompression::None);

// Builds movies tag by tag for tests and the compiler. Character ids are
// handed out from 1; tags added between beginSprite() and endSprite() go
// into that sprite's timeline; ShowFrame calls are counted per timeline.
class Writer {
 public:
  explicit Writer(uint8_t version = 8);

  MovieHeader& header() { return header_; }
  void setStageSize(int32_t widthPixels, int32_t heightPixels);
  void setFrameRate(double framesPerSecond);
  uint16_t newId() { return nextId_++; }

  // Any record. A definition whose id is 0 gets a new id; the id is returned
  // (0 for records that define nothing).
  uint16_t add(TagBody body);
  void showFrame();

  uint16_t beginSprite();
  void endSprite();

  void fileAttributes(uint32_t flags) { add(FileAttributes{flags}); }
  void backgroundColor(Rgba color) { add(SetBackgroundColor{color}); }
  void frameLabel(std::u16string name, bool namedAnchor = false);
  uint16_t defineShape(const ShapeBuilder& shape, uint8_t version = 3);
  // A filled rectangle, for tests that need something on stage.
  uint16_t defineRectangle(const Rect& rect, Rgba color, uint8_t version = 3);
  // DefineBitsLossless2 (format 5) from straight (not premultiplied) RGBA pixels.
  uint16_t defineBitsLossless(uint16_t width, uint16_t height, std::span<const uint8_t> rgba);
  // DefineBitsJPEG2 holding JPEG, PNG or GIF bytes.
  uint16_t defineBitsJpeg2(std::vector<uint8_t> imageData);
  // PlaceObject2 of a new character.
  void placeObject(uint16_t depth, uint16_t characterId, const Matrix& matrix = {},
                   std::optional<std::u16string> name = std::nullopt);
  void removeObject(uint16_t depth);
  void doAction(std::vector<uint8_t> actions) { add(DoAction{std::move(actions)}); }
  void doInitAction(uint16_t spriteId, std::vector<uint8_t> actions);
  void exportAsset(uint16_t id, std::u16string name);
  void scriptLimits(uint16_t maxRecursionDepth, uint16_t scriptTimeoutSeconds);

  // The movie so far, closed with End (open sprites are not included).
  Movie movie() const;
  std::vector<uint8_t> finish(OutputCompression compression = OutputCompression::None) const;

 private:
  struct Timeline {
    std::vector<Tag> tags;
    uint16_t frames = 0;
    uint16_t spriteId = 0;
  };
  Timeline& current() { return timelines_.back(); }

  MovieHeader header_;
  uint16_t nextId_ = 1;
  std::vector<Timeline> timelines_;  // the main timeline, then open sprites
};

}  // namespace orv::swf
