#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::as2c {

// Writes the SWF container of a compiled movie: header, file attributes,
// background colour, and per frame its label, DoAction tags and ShowFrame.
class MovieWriter {
 public:
  MovieWriter(int swfVersion, int widthPixels, int heightPixels, double frameRate,
              std::uint32_t backgroundRgb);

  void frameLabel(const std::string& utf8);
  void doAction(const std::vector<std::uint8_t>& actions);
  void showFrame();

  // The finished file; zlib-compressed ("CWS") when asked.
  std::vector<std::uint8_t> finish(bool compress);

 private:
  void tag(std::uint16_t code, const std::vector<std::uint8_t>& body);

  int version_;
  int width_, height_;
  double frameRate_;
  std::uint16_t frameCount_ = 0;
  std::vector<std::uint8_t> tags_;
};

}  // namespace orv::as2c
