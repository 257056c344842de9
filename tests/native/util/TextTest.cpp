/*
 * Compares text conversions with fixed tables: UTF-8 to UTF-16 and back, UTF-16 to 32-bit
 * integers, and Latin-1 bytes to wide text. No state is shared, and a failing row prints its name
 * or text.
 */
#include <gtest/gtest.h>

#include "util/text/Latin1.h"
#include "util/text/Number.h"
#include "util/text/Utf8.h"

namespace orv::text {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

TEST(Utf8, DecodesWellFormedAndReplacesEachBadSequence) {
  // E2 82 could still begin a valid character, so the pair becomes one U+FFFD; A0 cannot follow
  // ED, so ED A0 80 gives three. The split literal keeps A from being read as a hex digit.
  const Utf8Case cases[] = {
      {"ascii", "abc", u"abc"},
      {"two byte", "\xC3\xA9", u"\u00E9"},
      {"three byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four byte to surrogates", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong two byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"truncated three byte at end", "x\xE2\x82", u"x\uFFFD"},
      {"truncated then ascii", "\xE2\x82" "A", u"\uFFFDA"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << c.name;
  }
}

TEST(Utf8, RoundTripsAndReplacesUnpairedSurrogates) {
  const std::u16string text = u"h\u00E9llo \u20AC \U0001F600";
  EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Number, ParsesTheWayBridgeNumbersAreRead) {
  // Reading stops at the first non-digit, no digits give 0, and larger values stop at the int32
  // limits.
  const std::pair<std::u16string, std::int32_t> cases[] = {
      {u"42", 42},         {u"  -17", -17},     {u"+8", 8},           {u"12abc", 12},
      {u"abc", 0},         {u"", 0},            {u"-", 0},            {u" \t 7 8", 7},
      {u"99999999999", 2147483647},             {u"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parseInt(text), expected) << std::string(text.begin(), text.end());
  }
  EXPECT_EQ(formatInt(-5), u"-5");
}

TEST(Latin1, MapsBytesToUnitsAndBack) {
  // The explicit length 4 keeps the zero byte in the string; the conversion ends there and drops
  // 0x41.
  EXPECT_EQ(toWideText(std::string("\x48\xE9\x00\x41", 4)), u"H\u00E9");
  EXPECT_EQ(toByteText(u"H\u00E9"), std::string("\x48\xE9"));
  EXPECT_FALSE(toByteText(u"\u20AC").has_value());
}

}  // namespace
}  // namespace orv::text
