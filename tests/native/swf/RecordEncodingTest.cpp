// The packed encodings against bytes from real movies, so that reader and
// writer cannot agree on a wrong layout.

#include <gtest/gtest.h>

#include "player/swf/BitReader.h"
#include "player/swf/BitWriter.h"
#include "player/swf/FormatError.h"
#include "player/swf/MovieReader.h"

namespace orv::swf {
namespace {

// The header, background tag and first frame of a movie written by the
// authoring tool: 550 x 400 stage, 24 fps, one frame.
const std::vector<uint8_t> kAuthoredMovie{
    'F', 'W', 'S', 0x0F, 0x1A, 0x00, 0x00, 0x00, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F,
    0xA0, 0x00, 0x00, 0x18, 0x01, 0x00, 0x43, 0x02, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0x00, 0x00};

TEST(RecordEncoding, AuthoredHeaderReads) {
  std::vector<uint8_t> movie = kAuthoredMovie;
  movie[4] = static_cast<uint8_t>(movie.size());
  ReadResult result = readMovie(movie);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.movie->header.version, 15);
  EXPECT_EQ(result.movie->header.stage, (Rect{0, 11000, 0, 8000}));
  EXPECT_DOUBLE_EQ(result.movie->header.framesPerSecond(), 24.0);
  EXPECT_EQ(result.movie->header.frameCount, 1);
  ASSERT_EQ(result.movie->tags.size(), 3u);
  EXPECT_EQ(std::get<SetBackgroundColor>(result.movie->tags[0].body).color, (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(result.movie->tags[1].offset, 26u);
}

TEST(RecordEncoding, RectIsWrittenInItsSmallestForm) {
  BitWriter writer;
  writer.rect({0, 11000, 0, 8000});
  EXPECT_EQ(writer.take(), (std::vector<uint8_t>{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(RecordEncoding, BitFieldsAreMsbFirstAndSignExtended) {
  const std::vector<uint8_t> bytes{0b1011'0111, 0b1000'0000, 0xFF};
  BitReader reader(bytes);
  EXPECT_EQ(reader.ub(3), 0b101u);
  EXPECT_EQ(reader.sb(3), -3);      // 0b101
  EXPECT_EQ(reader.sb(3), -1);      // 0b11 and the next byte's first bit
  EXPECT_EQ(reader.u8(), 0xFF);     // byte reads drop the rest of the bit byte
  EXPECT_THROW(reader.ub(1), FormatError);
}

TEST(RecordEncoding, EncodedU32UsesSevenBitsPerByte) {
  const std::pair<uint32_t, std::vector<uint8_t>> cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const auto& [value, bytes] : cases) {
    BitWriter writer;
    writer.encodedU32(value);
    EXPECT_EQ(writer.take(), bytes) << value;
    BitReader reader(bytes);
    EXPECT_EQ(reader.encodedU32(), value);
  }
}

TEST(RecordEncoding, MatrixAndColorTransformRoundTrip) {
  Matrix identity;
  BitWriter writer;
  writer.matrix(identity);
  EXPECT_EQ(writer.take(), (std::vector<uint8_t>{0x00}));  // no scale, no rotation, 0-bit translation

  Matrix matrix{-(3 << 16), 1 << 15, 100, -100, -32768, 65535};
  ColorTransform transform{-256, 0, 511, 1, -1, 255, -255, 0};
  writer.matrix(matrix);
  writer.colorTransform(transform, true);
  writer.colorTransform(transform, false);
  std::vector<uint8_t> bytes = writer.take();
  BitReader reader(bytes);
  EXPECT_EQ(reader.matrix(), matrix);
  EXPECT_EQ(reader.colorTransform(true), transform);
  ColorTransform withoutAlpha = transform;
  withoutAlpha.multA = 256;
  withoutAlpha.addA = 0;
  EXPECT_EQ(reader.colorTransform(false), withoutAlpha);
  EXPECT_TRUE(reader.atEnd());
}

TEST(RecordEncoding, CountsThatCannotFitAreRefused) {
  const std::vector<uint8_t> bytes(10);
  BitReader reader(bytes);
  EXPECT_NO_THROW(reader.requireRoomFor(5, 2, "pairs"));
  EXPECT_THROW(reader.requireRoomFor(6, 2, "pairs"), FormatError);
  EXPECT_THROW(reader.slice(4, 11), FormatError);
}

}  // namespace
}  // namespace orv::swf
