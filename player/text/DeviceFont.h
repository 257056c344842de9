#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "player/render/Path.h"

namespace orv::text {

// A TrueType font for text drawn with the player's own device font rather
// than a font embedded in the movie. Everything is measured in ems: multiply
// by the font size to get the caller's units. Outlines are y-down with the
// origin on the baseline at the pen position.
class DeviceFont {
 public:
  // The font file's bytes (the engine carries them in its data pack); null
  // when they are not a usable TrueType font.
  static std::unique_ptr<DeviceFont> fromBytes(std::vector<uint8_t> bytes);
  ~DeviceFont();

  float ascent() const { return ascent_; }    // above the baseline, positive
  float descent() const { return descent_; }  // below the baseline, positive
  float lineGap() const { return lineGap_; }

  bool hasGlyph(char32_t codePoint) const;
  float advance(char32_t codePoint) const;
  // The adjustment between two neighbouring characters, usually negative.
  float kerning(char32_t left, char32_t right) const;
  // Quadratic outlines, filled with the non-zero rule. Kept once built.
  const render::Path& outline(char32_t codePoint) const;

 private:
  struct Face;
  DeviceFont(std::vector<uint8_t> bytes, std::unique_ptr<Face> face);

  std::vector<uint8_t> bytes_;  // the face reads from these for its lifetime
  std::unique_ptr<Face> face_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, render::Path> outlines_;
};

}  // namespace orv::text
