// Colours stored in a translucent bitmap come back with the rounding of the
// premultiplied round trip; the table holds values the player reports.
#include <gtest/gtest.h>

#include "player/avm1/BitmapPixels.h"

namespace avm1 {
namespace {

TEST(BitmapPixels, ColoursReadBackWithThePremultipliedRounding) {
  struct Case {
    std::uint32_t written, read;
  } cases[] = {
      {0xAABBCCDD, 0xAABBCCDC},  // a half (220.5) rounds down
      {0x12345678, 0x12395571},  // low alpha loses precision
      {0x98765432, 0x98755432},
      {0x01FFFFFF, 0x01FFFFFF},
      {0x00FFFFFF, 0x00000000},  // fully transparent keeps no colour
      {0xFF123456, 0xFF123456},
  };
  for (const Case& c : cases) {
    BitmapPixels pixels(1, 1, true, 0);
    pixels.set(0, 0, c.written);
    EXPECT_EQ(pixels.get(0, 0), c.read) << std::hex << c.written;
  }
}

TEST(BitmapPixels, OpaqueBitmapsDropAlphaAndClipFills) {
  BitmapPixels pixels(3, 2, false, 0x12345678);
  EXPECT_EQ(pixels.get(0, 0), 0xFF345678u);
  pixels.fill({2, 1, 10, 10}, 0x00ABCDEF);
  EXPECT_EQ(pixels.get(2, 1), 0xFFABCDEFu);
  EXPECT_EQ(pixels.get(1, 1), 0xFF345678u);
  EXPECT_EQ(pixels.get(3, 0), 0u);  // outside reads as nothing
}

}  // namespace
}  // namespace avm1
