#include <gtest/gtest.h>

#include "tools/orvplay/ExternalRules.h"
#include "tools/orvplay/Options.h"

namespace {

using orv::orvplay::parseOptions;

TEST(OrvplayOptions, ReadsEveryOption) {
  auto parsed = parseOptions({"movie.swf", "--frames", "12", "--png", "out.png", "--size", "320x240",
                              "--scale", "exactfit", "--quality", "low", "--clock",
                              "2001-02-03 04:05:06", "--tz", "+05:45", "--ei", "rules.txt",
                              "--shared-objects", "store"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const auto& o = *parsed.options;
  EXPECT_EQ(o.movie, "movie.swf");
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.png, "out.png");
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 240);
  EXPECT_EQ(o.scale, orv::render::ScaleMode::ExactFit);
  EXPECT_FALSE(o.highQuality);
  EXPECT_EQ(*o.clockLocalMs, 981173106000.0);  // that time read as UTC
  EXPECT_EQ(*o.timezoneMinutes, 345);
  EXPECT_EQ(o.externalRules, "rules.txt");
  EXPECT_EQ(o.sharedObjects, "store");
}

TEST(OrvplayOptions, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"a.swf", "b.swf"},
      {"a.swf", "--frames"},
      {"a.swf", "--frames", "-3"},
      {"a.swf", "--size", "0x10"},
      {"a.swf", "--size", "wide"},
      {"a.swf", "--scale", "huge"},
      {"a.swf", "--png", "a.png", "--png-every", "dir"},
      {"a.swf", "--clock", "yesterday"},
      {"a.swf", "--tz", "+25:00"},
      {"a.swf", "--bogus"},
      {"a.swf", "--shared-objects"},
  };
  for (const auto& args : bad) {
    auto parsed = parseOptions(args);
    EXPECT_FALSE(parsed.options) << (args.empty() ? "(none)" : args.back());
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(OrvplayOptions, TimeZonesInTheirCommonForms) {
  EXPECT_EQ(orv::orvplay::parseTimezone("UTC+05:45"), 345);
  EXPECT_EQ(orv::orvplay::parseTimezone("-08:00"), -480);
  EXPECT_EQ(orv::orvplay::parseTimezone("+3"), 180);
  EXPECT_EQ(orv::orvplay::parseTimezone("0"), 0);
}

TEST(ExternalRules, AnswersByTheInvokedName) {
  orv::orvplay::ExternalRules rules;
  std::string error;
  ASSERT_TRUE(rules.parse("# replies\n"
                          "getName <string>orv</string>\r\n"
                          "\n"
                          "a&b\t<number>5</number>\n"
                          "nothing\n",
                          error))
      << error;
  EXPECT_EQ(rules.answer(u"<invoke name=\"getName\" returntype=\"xml\"><arguments></arguments></invoke>"),
            u"<string>orv</string>");
  EXPECT_EQ(rules.answer(u"<invoke name=\"a&amp;b\" returntype=\"xml\"/>"), u"<number>5</number>");
  EXPECT_EQ(rules.answer(u"<invoke name=\"nothing\" returntype=\"xml\"/>"), u"");
  EXPECT_EQ(rules.answer(u"<invoke name=\"unknown\" returntype=\"xml\"/>"), u"");
  EXPECT_EQ(rules.answer(u"not xml"), u"");
}

TEST(ExternalRules, ARuleWithoutXmlNamesItsLine) {
  orv::orvplay::ExternalRules rules;
  std::string error;
  EXPECT_FALSE(rules.parse("ok <null/>\nbroken reply\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
