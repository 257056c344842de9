/*
 * Checks which BMP files readLayout accepts and the sizes and offset it reports for them. Picture
 * describes a file by its header fields and, separately, by the bytes really present, and turns
 * itself into a zero-filled file with those fields set. One test runs through well-formed
 * variants; the other changes a good picture one way at a time, then edits its raw bytes for
 * damage Picture cannot express.
 */
#include <gtest/gtest.h>

#include <vector>

#include "forms/BmpLayout.h"

namespace orv::bmp {
namespace {

// Writes the value in little-endian order, lowest byte first: 54 becomes 36 00 00 00 in hex. The
// vector is not grown, so at + 3 must already lie inside it.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int shift = 0; shift < 4; ++shift) bytes[at + shift] = (value >> (8 * shift)) & 0xFF;
}

// A BMP file with a header of `headerSize` bytes, `colours` table entries
// (0: as the bit count implies), `masks` bytes of bit-field masks and
// `pixelBytes` of pixel data.
struct Picture {
  std::int32_t width = 3;
  std::int32_t height = 2;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  // What the header claims, while tableEntries is how many entries the file really holds. Keeping
  // them apart lets a test build a file that lacks the colours it needs.
  std::uint32_t coloursUsed = 0;
  std::size_t tableEntries = 0;
  std::size_t masks = 0;
  std::size_t pixelBytes = 24;
  std::uint32_t imageSize = 0;

  std::vector<std::uint8_t> bytes() const {
    // The 14-byte file header, the info header, the masks and the table of 4-byte entries precede
    // the pixels; the default picture gives 14 + 40 = 54. The fields written below reach byte 49,
    // so the file needs at least 50 bytes. The 12-byte header case has exactly that: 14 + 12 + 24.
    const std::size_t pixelOffset = 14 + headerSize + masks + tableEntries * 4;
    std::vector<std::uint8_t> file(pixelOffset + pixelBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 10, static_cast<std::uint32_t>(pixelOffset));
    put32(file, 14, headerSize);
    put32(file, 18, static_cast<std::uint32_t>(width));
    // A negative height, meaning rows stored top-down, keeps its two's complement bits: -2 is
    // written as 0xFFFFFFFE.
    put32(file, 22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = static_cast<std::uint8_t>(bits);
    put32(file, 30, compression);
    put32(file, 34, imageSize);
    put32(file, 46, coloursUsed);
    return file;
  }
};

std::optional<Layout> layoutOf(const Picture& picture) {
  const std::vector<std::uint8_t> bytes = picture.bytes();
  return readLayout(bytes.data(), bytes.size());
}

// infoSize covers the header, any masks after it and the colour table. Rows are padded to a
// multiple of 4 bytes.
TEST(BmpLayout, AcceptedPictures) {
  struct Case {
    const char* name;
    Picture picture;
    std::size_t infoSize;
    std::size_t pixelSize;
  };
  Picture rgb;  // 3 × 2 at 24 bits: rows of 9 bytes padded to 12
  Picture topDown = rgb;
  topDown.height = -2;
  Picture indexed{.width = 3, .height = 2, .bits = 8, .tableEntries = 256, .pixelBytes = 8};
  Picture fewColours = indexed;
  fewColours.coloursUsed = fewColours.tableEntries = 2;
  // 33 pixels at 1 bit need 5 bytes, padded to 8. With coloursUsed left at 0 the table has the 2
  // entries that one bit implies.
  Picture mono{.width = 33, .height = 1, .bits = 1, .tableEntries = 2, .pixelBytes = 8};
  // Rows of 3 × 2 = 6 bytes are padded to 8, so two rows take 16. The 12 bytes of masks follow the
  // header and make infoSize 52.
  Picture fields{.bits = 16, .compression = 3, .masks = 12, .pixelBytes = 16};
  // The longer header holds the masks itself, so none follow it and infoSize stays 124.
  Picture v5{.bits = 32, .compression = 3, .headerSize = 124, .pixelBytes = 24};
  // Run-length data has no size that follows from width and height, so the header's imageSize of
  // 10 is what counts, not the 8 bytes of plain rows.
  Picture encoded{
      .bits = 8, .compression = 1, .tableEntries = 256, .pixelBytes = 10, .imageSize = 10};
  const Case cases[] = {
      {"24 bits", rgb, 40, 24},
      {"top-down", topDown, 40, 24},
      {"full colour table", indexed, 40 + 1024, 8},
      {"colours used", fewColours, 40 + 8, 8},
      {"1 bit, 33 wide", mono, 40 + 8, 8},
      {"masks after the header", fields, 52, 16},
      {"masks in a V5 header", v5, 124, 24},
      {"run-length 8 bits", encoded, 40 + 1024, 10},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<Layout> layout = layoutOf(test.picture);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->infoSize, test.infoSize);
    EXPECT_EQ(layout->pixelSize, test.pixelSize);
    EXPECT_EQ(layout->pixelOffset, 14 + test.infoSize);
  }
}

TEST(BmpLayout, RefusedPictures) {
  const Picture good;
  struct Case {
    const char* name;
    Picture picture;
  };
  // Changes a copy, so each case differs from the accepted picture only in what its lambda sets.
  auto with = [&](auto change) {
    Picture picture = good;
    change(picture);
    return picture;
  };
  const Case cases[] = {
      {"pixels short by one byte", with([](Picture& p) { p.pixelBytes = 23; })},
      {"zero width", with([](Picture& p) { p.width = 0; })},
      {"zero height", with([](Picture& p) { p.height = 0; })},
      {"too wide", with([](Picture& p) { p.width = kMaxSide + 1; })},
      {"unknown bit count", with([](Picture& p) { p.bits = 7; })},
      {"core header", with([](Picture& p) { p.headerSize = 12; })},
      {"masks on 24 bits", with([](Picture& p) { p.compression = 3; })},
      {"compressed as JPEG", with([](Picture& p) { p.compression = 4; })},
      {"colour table missing", with([](Picture& p) {
         // The 8 pixel bytes are enough for two padded rows, which leaves the missing 256 entries
         // as the reason to refuse.
         p.bits = 8;
         p.pixelBytes = 8;
       })},
      {"more colours than indexes", with([](Picture& p) {
         // One bit can select only 2 colours. The third entry is really present in the file, so
         // the count alone is at fault.
         p.bits = 1;
         p.coloursUsed = p.tableEntries = 3;
       })},
      {"run-length size past the end", with([](Picture& p) {
         p.bits = 8;
         p.compression = 1;
         p.tableEntries = 256;
         // Claims 100 bytes where only the default 24 follow.
         p.imageSize = 100;
       })},
  };
  for (const Case& test : cases) {
    EXPECT_FALSE(layoutOf(test.picture).has_value()) << test.name;
  }

  std::vector<std::uint8_t> bytes = good.bytes();
  bytes[1] = 'A';
  EXPECT_FALSE(readLayout(bytes.data(), bytes.size()));
  bytes = good.bytes();
  put32(bytes, 10, static_cast<std::uint32_t>(bytes.size() + 1));
  EXPECT_FALSE(readLayout(bytes.data(), bytes.size())) << "pixel offset past the end";
  // Puts the right offset back, so that only the header size is wrong: 14 + 124 = 138 is beyond
  // the 78 bytes of the file.
  put32(bytes, 10, 54);
  put32(bytes, 14, 124);
  EXPECT_FALSE(readLayout(bytes.data(), bytes.size())) << "header past the end";
  put32(bytes, 14, 40);
  // The header runs from byte 14 to 54, so pixels starting at 20 would overlap it.
  put32(bytes, 10, 20);
  EXPECT_FALSE(readLayout(bytes.data(), bytes.size())) << "pixels inside the header";
  EXPECT_FALSE(readLayout(bytes.data(), 30));
  EXPECT_FALSE(readLayout(nullptr, 0));
}

}  // namespace
}  // namespace orv::bmp
