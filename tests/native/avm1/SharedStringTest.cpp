#include <gtest/gtest.h>

#include <string>

#include "player/avm1/Value.h"

using avm1::Value;

TEST(SharedString, ConcatenationKeepsTextAndLengthThroughLongChains) {
  // As s += part in a loop: every intermediate value stays readable, and the
  // final chain is joined and freed without recursing down its length.
  Value s(u"");
  Value early;
  std::u16string expected;
  for (int i = 0; i < 200000; ++i) {
    const std::u16string part = i % 2 ? u"ab" : u"c";
    s = Value::concat(s, Value(part));
    expected += part;
    if (i == 300) early = s;
  }
  EXPECT_EQ(s.stringLength(), expected.size());
  EXPECT_EQ(s.asString(), expected);
  EXPECT_EQ(early.asString(), expected.substr(0, early.stringLength()));
  EXPECT_EQ(Value::concat(Value(u""), Value(u"x")).asString(), u"x");
  EXPECT_EQ(Value::concat(Value(u"x"), Value(u"")).asString(), u"x");
  EXPECT_TRUE(Value::concat(Value(u""), Value(u"")).isString());

  // A chain nobody joined is freed without recursion too.
  Value unread(u"");
  for (int i = 0; i < 200000; ++i) unread = Value::concat(unread, Value(u"0123456789"));
  EXPECT_EQ(unread.stringLength(), 2000000u);
}
