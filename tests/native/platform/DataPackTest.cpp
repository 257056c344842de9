#include "platform/DataPack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A font payload that passes the signature check: sfnt version 1 and room
// for one table record.
std::string fakeFont() { return std::string("\x00\x01\x00\x00", 4) + std::string(24, 'x'); }

TEST(DataPack, BuiltPackCarriesTheDeviceFont) {
  std::ifstream file(ORV_BUILT_DATA_PACK, std::ios::binary);
  ASSERT_TRUE(file) << ORV_BUILT_DATA_PACK;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const auto pack = parseDataPack(bytes);
  ASSERT_TRUE(pack);
  EXPECT_GT(pack->deviceFont.size(), 100'000u);
  EXPECT_EQ(pack->deviceFont.data(), bytes.data() + 28);  // 16-byte head, one 12-byte entry
}

TEST(DataPack, EntriesAfterTheFontAreSkipped) {
  const auto bytes = bytesOf("ORVDPACK00010002FONT0000001CDATA00000003" + fakeFont() + "abc");
  const auto pack = parseDataPack(bytes);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->deviceFont.size(), 28u);
}

TEST(DataPack, InvalidPacksAreRefused) {
  const std::string font = fakeFont();
  const std::vector<std::string> cases = {
      "",
      "ORVDPACK",
      "ORVDPACX00010001FONT0000001C" + font,              // magic
      "ORVDPACK00020001FONT0000001C" + font,              // version
      "ORVDPACK00010000",                                 // no entries
      "ORVDPACK00010011" + font,                          // 17 entries
      "ORVDPACK00010001FONT0000001D" + font,              // size beyond the end
      "ORVDPACK00010001FONT0000001B" + font,              // bytes left over
      "ORVDPACK00010001FONT0000001g" + font,              // not a hex digit
      "ORVDPACK00010001DATA0000001C" + font,              // no font
      "ORVDPACK00010001FONT0000001C" + std::string(28, 'x'),  // not TrueType
      "ORVDPACK00010001FONT00000004" + font.substr(0, 4),      // too short a font
      "ORVDPACK00010001FONTffffffff" + font,              // size overflow
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(parseDataPack(bytesOf(text))) << text.substr(0, 28);
  }
}

}  // namespace
}  // namespace orv
