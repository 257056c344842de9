#include <gtest/gtest.h>

#include "bridge/ResultHelpers.h"
#include "bridge/TextHelpers.h"
#include "bridge/WireFormat.h"
#include "tests/native/bridge/TextForTests.h"

namespace orv::bridge {
namespace {

using orv::testing::u8;
using Strings = std::vector<std::string>;

TEST(TextHelpers, ReplaceAllNeverSearchesInsertedText) {
  struct Case {
    std::u16string text, from, to, expected;
  };
  const Case cases[] = {
      {u"a,b,c", u",", u";", u"a;b;c"}, {u"aaa", u"a", u"aa", u"aaaaaa"},
      {u"abab", u"ab", u"b", u"bb"},    {u"xyz", u"q", u"r", u"xyz"},
      {u"", u"a", u"b", u""},           {u"@q@q@", u"@q@", u"\"", u"\"q@"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    replaceAll(text, c.from, c.to);
    EXPECT_EQ(u8(text), u8(c.expected)) << u8(c.text);
  }
}

TEST(TextHelpers, SplitKeepsEmptyPiecesAndJoinUndoesIt) {
  struct Case {
    std::u16string text, separator;
    Strings pieces;
  };
  const Case cases[] = {
      {u"a,b", u",", {"a", "b"}},  {u"", u",", {""}},      {u"a,", u",", {"a", ""}},
      {u",,", u",", {"", "", ""}}, {u"a,b", u"", {"a,b"}}, {u"a{}{}b", u"{}", {"a", "", "b"}},
      {u"aaa", u"aa", {"", "a"}},
  };
  for (const Case& c : cases) {
    const ArgList pieces = splitText(c.text, c.separator);
    EXPECT_EQ(u8(pieces), c.pieces) << u8(c.text);
    if (!c.separator.empty()) {
      EXPECT_EQ(u8(joinText(pieces, c.separator)), u8(c.text));
    }
  }
  EXPECT_EQ(u8(joinText({}, u",")), "");
}

TEST(ResultHelpers, FollowTheResultConventions) {
  EXPECT_EQ(u8(toArrayResult(u"a|b", u"|")), R"(["a","b"])");
  EXPECT_EQ(u8(toArrayResult(u"", u"|")), "[]");
  EXPECT_EQ(u8(toArrayResult(u"\"a|b\"", u"|")), R"(["a","b"])");
  EXPECT_EQ(u8(toArrayResult(u"say \"hi\"|x", u"|")), R"(["say @q@hi@q@","x"])");

  EXPECT_EQ(u8(stripQuotes(u"\"abc\"")), "abc");
  EXPECT_EQ(u8(stripQuotes(u"\"")), "");
  EXPECT_EQ(u8(stripQuotes(u"\"abc")), "\"abc");
  EXPECT_EQ(u8(stripQuotes(u"")), "");

  EXPECT_EQ(u8(quoteInner(u"\"a\"b\"")), "@q@a@q@b@q@");
  EXPECT_EQ(u8(quoteInner(u"a\"b")), "a\"b");
  EXPECT_EQ(u8(quoteInner(u"")), "");

  EXPECT_EQ(u8(intResult(-42)), "-42");
}

TEST(FlashCall, TakesCommandFormIdAndArgumentBlock) {
  struct Case {
    const char* name;
    std::u16string request;
    std::string command, formId, block;
  };
  const Case cases[] = {
      {"full request",
       u"<invoke name=\"orv.Application.exit\" returntype=\"xml\"><arguments><string>0</string>"
       u"<string>&lt;{vorn}&gt;&quot;3&quot;</string></arguments></invoke>",
       "orv.Application.exit", "0", "&lt;{vorn}&gt;&quot;3&quot;"},
      {"no quotes", u"<invoke><string>1</string><string>b</string>", "", "1", "b"},
      {"one quote", u"<invoke name=\"x<string>1</string>", "", "1", ""},
      {"no elements", u"<invoke name=\"orv.hasEI\"/>", "orv.hasEI", "", ""},
      {"unclosed id", u"<invoke name=\"c\"><string>1<string>b</string>", "c", "1<string>b", ""},
      {"unclosed block", u"\"c\"<string>1</string><string>b", "c", "1", ""},
      {"other elements are not read", u"\"c\"<string>7</string><number>5</number>", "c", "7", ""},
  };
  for (const Case& c : cases) {
    const FlashCallRequest parts = parseFlashCall(c.request);
    EXPECT_EQ(u8(parts.command), c.command) << c.name;
    EXPECT_EQ(u8(parts.formId), c.formId) << c.name;
    EXPECT_EQ(u8(parts.argumentBlock), c.block) << c.name;
  }
}

TEST(ArgumentBlock, UnescapesInTheFixedOrder) {
  struct Case {
    const char* name;
    std::u16string block;
    Strings arguments;
  };
  const Case cases[] = {
      {"text before the marker is ignored", u"x<{vorn}>a,b", {"a", "b"}},
      {"escaped marker is searched first", u"<{vorn}>z&lt;{vorn}&gt;a", {"a"}},
      {"marker at the end", u"<{vorn}>", {""}},
      {"no marker", u"a,b", {}},
      {"empty block", u"", {}},
      {"quoted arguments as the player sends them",
       u"&lt;{vorn}&gt;&quot;one&quot;,&quot;two&quot;",
       {"one", "two"}},
      {"comma token", u"<{vorn}>a@co@b", {"a,b"}},
      {"double quote token", u"<{vorn}>@dq@hi@dq@", {"\"hi\""}},
      {"ampersand entity stays", u"<{vorn}>&amp;", {"&amp;"}},
      {"ampersand token", u"<{vorn}>a@amp@b", {"a&b"}},
      {"backslash before a quote goes with it", u"<{vorn}>x\\\"y", {"xy"}},
      {"escaped quote token goes too", u"<{vorn}>x\\@dq@y", {"xy"}},
      {"apostrophe and markup entities", u"<{vorn}>&apos;&lt;b&gt;", {"'<b>"}},
      {"quote-c-quote", u"<{vorn}>@q@c@q@", {"\"c\""}},
      {"quote-comma-quote", u"<{vorn}>@c@q@c@", {"\",\""}},
      {"short comma and quote tokens", u"<{vorn}>@c@@q@", {",\""}},
      {"entity made by a token is not decoded", u"<{vorn}>@amp@lt;", {"&lt;"}},
      {"quote entity made by a deletion stays", u"<{vorn}>&qu&quot;ot;,b", {"&quot;", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(u8(parseArgumentBlock(c.block)), c.arguments) << c.name;
  }
}

TEST(EncodeResult, EscapesRepliesInTheFixedOrder) {
  struct Case {
    const char* name;
    std::u16string result;
    std::string encoded;
  };
  const Case cases[] = {
      {"quoted string", u"\"abc\"", "&quot;abc&quot;"},
      {"array of quoted items", u"[\"a\",\"b\"]", "[&quot;a&quot;,&quot;b&quot;]"},
      {"inner quote", u"a\"b", "a@q@b"},
      {"inner quote of a quoted string", u"\"a\"b\"", "&quot;a@q@b&quot;"},
      {"backslash doubled", u"C:\\x", "C:\\\\x"},
      {"markup", u"<{v}>", "&lt;{v}&gt;"},
      {"empty", u"", ""},
      {"lone quote", u"\"", "&quot;"},
      {"two quotes", u"\"\"", "&quot;&quot;"},
      {"ends with a bracket", u"x\"]", "x&quot;]"},
      {"begins with a bracket", u"[\"x", "[&quot;x"},
      {"quoted array keeps inner quotes", u"\"[\"a\"]\"", "&quot;[@q@a@q@]&quot;"},
      {"number", u"42", "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(u8(encodeResult(c.result)), c.encoded) << c.name;
  }
}

}  // namespace
}  // namespace orv::bridge
