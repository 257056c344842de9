// Number printing and string-to-number reading, per SWF version.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "player/avm1/CaseMapping.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/PropertyMap.h"
#include "util/text/Utf8.h"

using avm1::numberToString;
using avm1::stringToNumber;

TEST(NumberFormat, PrintsAsTheFlashPlayer) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {100, "100"},
      {-2.5, "-2.5"},
      {-0.0, "0"},
      {999999999999999, "999999999999999"},
      {-999999999999999, "-999999999999999"},
      {-42, "-42"},
      {1e15, "1e+15"},
      {1234567890123456789.0, "1.23456789012346e+18"},
      {1e21, "1e+21"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {-1.5e-7, "-1.5e-7"},
      {123.456e-3, "0.123456"},
      {std::nan(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {4294967295.0, "4294967295"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::text::utf16ToUtf8(numberToString(c.value)), c.text) << c.text;
}

// The version selects the grammar. Version 4 takes the leading digits and falls back to 0, so 150a
// is 150 and abc is 0. Version 5 turns 150a into NaN and reads 010 as ten. In version 6, 010 is
// octal 8, while 019 stays decimal because 9 is not an octal digit.
TEST(NumberFormat, ReadsStringsByVersion) {
  struct Case {
    const char16_t* text;
    int version;
    double expected;  // NaN expected when isnan
  } cases[] = {
      {u"12", 5, 12},         {u"  12", 6, 12},        {u"1e3", 6, 1000},
      {u"5.", 6, 5},          {u".5", 6, 0.5},         {u"-7", 7, -7},
      {u"0x10", 6, 16},       {u"-0x10", 6, -16},      {u"0x10", 5, std::nan("")},
      {u"010", 6, 8},         {u"019", 6, 19},         {u"010", 5, 10},
      {u"", 5, std::nan("")}, {u"12 ", 7, std::nan("")}, {u"Infinity", 7, std::nan("")},
      {u"150a", 4, 150},      {u"abc", 4, 0},          {u"150a", 5, std::nan("")},
      // Hexadecimal and octal wrap to a signed 32-bit integer; white space
      // in front of a leading zero keeps the text decimal.
      {u"037777777777", 6, -1}, {u"-037777777777", 6, 1}, {u" 010", 6, 10},
      {u"0x1999999981ffffff", 6, -2113929217},
  };
  // In the last row the low 32 bits are 0x81ffffff, or 2181038079; subtracting 4294967296 gives
  // -2113929217.
  for (const Case& c : cases) {
    double got = stringToNumber(c.text, c.version);
    // NaN is unequal to itself, so EXPECT_EQ would fail even with NaN on both sides.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(got)) << orv::text::utf16ToUtf8(c.text) << " v" << c.version;
    else
      EXPECT_EQ(got, c.expected) << orv::text::utf16ToUtf8(c.text) << " v" << c.version;
  }
}

TEST(NumberFormat, ParsesIntegerPrefixesAndRadices) {
  // A radix of 0 lets the text pick its base: after 0x it is 16, so 1F is 16 + 15, and after a
  // leading zero it is 8, so 017 is 8 + 7.
  EXPECT_EQ(avm1::parseIntPrefix(u"0x1F", 0), 31);
  EXPECT_EQ(avm1::parseIntPrefix(u"017", 0), 15);
  EXPECT_EQ(avm1::parseIntPrefix(u"12px", 0), 12);
  // In base 36 a z is 35, hence 35 * 36 + 35.
  EXPECT_EQ(avm1::parseIntPrefix(u"zz", 36), 1295);
  EXPECT_TRUE(std::isnan(avm1::parseIntPrefix(u"px", 0)));
  EXPECT_EQ(avm1::parseFloatPrefix(u" 3.5e2xyz"), 350);
  // Digit-by-digit reading: later dots are skipped (and then no exponent),
  // the exponent wraps at 32 bits, the fraction is summed, not rounded once.
  EXPECT_EQ(orv::text::utf16ToUtf8(numberToString(avm1::parseFloatPrefix(u"1.2345.6e50"))),
            "1.23456");
  // The exponent 4294967297 is 2^32 + 1 and wraps to 1, so the result is 10 and not infinity.
  EXPECT_EQ(avm1::parseFloatPrefix(u"1e4294967297"), 10);
  // An exponent without digits counts as none.
  EXPECT_EQ(avm1::parseFloatPrefix(u"10e-"), 10);
  EXPECT_EQ(avm1::parseFloatPrefix(u".1499999"), 0.14999990000000005);
  EXPECT_EQ(orv::text::utf16ToUtf8(avm1::numberToStringRadix(255, 16)), "ff");
  // The sign is written in front of the magnitude, 101 for five; this is not two's complement.
  EXPECT_EQ(orv::text::utf16ToUtf8(avm1::numberToStringRadix(-5, 2)), "-101");
  EXPECT_EQ(avm1::toInt32(4294967295.0), -1);
  EXPECT_EQ(avm1::toUint32(-1), 4294967295u);
}

TEST(CaseMapping, CoversTheCasedAlphabets) {
  // The distance between the cases varies, so one fixed offset cannot pass: 32 for A, 1 for
  // U+0100, 2 for U+01C4 and 48 for U+0531.
  struct Pair {
    char16_t upper, lower;
  } pairs[] = {{u'A', u'a'},        {u'\u00C4', u'\u00E4'}, {u'\u0100', u'\u0101'},
               {u'\u01C4', u'\u01C6'}, {u'\u0391', u'\u03B1'}, {u'\u0416', u'\u0436'},
               {u'\u04E4', u'\u04E5'}, {u'\u0531', u'\u0561'}, {u'\uFF21', u'\uFF41'}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(avm1::lowerCase(p.upper), p.lower) << static_cast<int>(p.upper);
    EXPECT_EQ(avm1::upperCase(p.lower), p.upper) << static_cast<int>(p.lower);
  }
  EXPECT_EQ(avm1::lowerCase(u'\u01C5'), u'\u01C6');  // the title-case digraph folds too
  EXPECT_EQ(avm1::upperCase(u'1'), u'1');
  // The two directions are not inverses of each other.
  EXPECT_EQ(avm1::lowerCase(u'\u0130'), u'i');
  EXPECT_EQ(avm1::upperCase(u'\u0131'), u'I');
  EXPECT_EQ(avm1::upperCase(u'\u017F'), u'S');
  EXPECT_EQ(avm1::lowerCase(u'\u10A0'), u'\u10D0');  // Georgian
  // The mapping runs one way here: U+10A0 lowers to this letter, which has no capital to go back
  // to.
  EXPECT_EQ(avm1::upperCase(u'\u10D0'), u'\u10D0');
  EXPECT_EQ(avm1::foldCase(u"\u01C4\u01C5x"), avm1::foldCase(u"\u01C6\u01C6X"));
}
