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

TEST(SharedString, EveryValueKeepsItsOwnTextWhenTheyShareABuffer) {
  const std::u16string longText(300, u'a');
  const Value base(longText);
  const Value first = Value::concat(base, Value(u"1"));    // starts a buffer
  const Value second = Value::concat(first, Value(u"2"));  // appends to it
  const Value branch = Value::concat(first, Value(u"x"));  // first no longer ends it
  const Value doubled = Value::concat(second, second);     // reads itself while growing
  const Value prepended = Value::concat(Value(u"<"), doubled);
  const Value prefixAfter = Value::concat(prepended, Value(u">"));
  EXPECT_EQ(base.asString(), longText);
  EXPECT_EQ(first.asString(), longText + u"1");
  EXPECT_EQ(second.asString(), longText + u"12");
  EXPECT_EQ(branch.asString(), longText + u"1x");
  EXPECT_EQ(doubled.asString(), longText + u"12" + longText + u"12");
  EXPECT_EQ(prefixAfter.asString(), u"<" + doubled.asString() + u">");
  EXPECT_EQ(prefixAfter.stringLength(), 2 * longText.size() + 6);

  // Prepending in a loop keeps parts instead of copying the text each time.
  Value s(u"");
  std::u16string expected;
  for (int i = 0; i < 20000; ++i) {
    s = Value::concat(Value(u"xy"), s);
    expected += u"xy";
  }
  EXPECT_EQ(s.asString(), expected);
}
