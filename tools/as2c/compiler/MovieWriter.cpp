#include "tools/as2c/compiler/MovieWriter.h"

#include <cmath>
#include <stdexcept>
#include <zlib.h>

namespace orv::as2c {
namespace {

enum TagCode : std::uint16_t {
  End = 0,
  ShowFrame = 1,
  SetBackgroundColor = 9,
  DoAction = 12,
  FrameLabel = 43,
  FileAttributes = 69,
};

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The stage rectangle: five fields of the same bit width, in twips.
std::vector<std::uint8_t> rectangle(std::int32_t width, std::int32_t height) {
  std::int32_t values[4] = {0, width, 0, height};
  int bits = 1;  // grows until every value fits as a signed field
  for (auto v : values) {
    while ((v >> (bits - 1)) != 0 && bits < 31) ++bits;
  }

  std::vector<std::uint8_t> out;
  std::uint64_t acc = 0;
  int filled = 0;
  auto write = [&](std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++filled == 8) {
        out.push_back(static_cast<std::uint8_t>(acc));
        acc = 0;
        filled = 0;
      }
    }
  };
  write(static_cast<std::uint32_t>(bits), 5);
  for (auto v : values) write(static_cast<std::uint32_t>(v), bits);
  if (filled) out.push_back(static_cast<std::uint8_t>(acc << (8 - filled)));
  return out;
}

}  // namespace

MovieWriter::MovieWriter(int swfVersion, int widthPixels, int heightPixels, double frameRate,
                         std::uint32_t backgroundRgb)
    : version_(swfVersion), width_(widthPixels), height_(heightPixels), frameRate_(frameRate) {
  if (version_ >= 8) tag(FileAttributes, {0, 0, 0, 0});  // AS1/2, local file access
  tag(SetBackgroundColor, {static_cast<std::uint8_t>(backgroundRgb >> 16),
                           static_cast<std::uint8_t>(backgroundRgb >> 8),
                           static_cast<std::uint8_t>(backgroundRgb)});
}

void MovieWriter::tag(std::uint16_t code, const std::vector<std::uint8_t>& body) {
  // The short header holds lengths below 63; DoAction always takes the long
  // one, as some players expect.
  if (body.size() < 0x3F && code != DoAction) {
    put16(tags_, static_cast<std::uint32_t>(code << 6 | body.size()));
  } else {
    put16(tags_, static_cast<std::uint32_t>(code << 6 | 0x3F));
    put32(tags_, static_cast<std::uint32_t>(body.size()));
  }
  tags_.insert(tags_.end(), body.begin(), body.end());
}

void MovieWriter::frameLabel(const std::string& utf8) {
  std::vector<std::uint8_t> body(utf8.begin(), utf8.end());
  body.push_back(0);
  tag(FrameLabel, body);
}

void MovieWriter::doAction(const std::vector<std::uint8_t>& actions) { tag(DoAction, actions); }

void MovieWriter::showFrame() {
  tag(ShowFrame, {});
  ++frameCount_;
}

std::vector<std::uint8_t> MovieWriter::finish(bool compress) {
  tag(End, {});
  std::vector<std::uint8_t> rest = rectangle(width_ * 20, height_ * 20);
  auto rate = static_cast<std::uint32_t>(std::lround(frameRate_ * 256));
  put16(rest, rate);
  put16(rest, frameCount_);
  rest.insert(rest.end(), tags_.begin(), tags_.end());

  std::vector<std::uint8_t> file = {static_cast<std::uint8_t>(compress ? 'C' : 'F'), 'W', 'S',
                                    static_cast<std::uint8_t>(version_)};
  put32(file, static_cast<std::uint32_t>(rest.size() + 8));
  if (!compress) {
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
  }
  uLongf size = compressBound(static_cast<uLong>(rest.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, rest.data(), static_cast<uLong>(rest.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not compress the movie");
  }
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  return file;
}

}  // namespace orv::as2c
