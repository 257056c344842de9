/*
 * Checks how HTML markup becomes text with one format per character, and how those formats become
 * markup again. The round-trip cases pass the parser's output through TextFieldFormats before
 * writing it, so a failure there can come from the parser, the format store or the writer. The
 * cases that read only what parseHtml returns narrow that down, and the last test drives
 * TextFieldFormats without any markup.
 */
#include <gtest/gtest.h>

#include "player/avm1/HtmlText.h"
#include "player/avm1/TextFieldFormats.h"

namespace avm1 {
namespace {

std::u16string roundTrip(std::u16string_view html) {
  FormattedText parsed = parseHtml(html, defaultTextFormat(), {true, 8});
  TextFieldFormats formats;
  // Only the formats are moved out: parsed.text is still read by the writeHtml call below.
  formats.assign(parsed.text, std::move(parsed.formats));
  return writeHtml({parsed.text, formats.perCharacter()});
}

constexpr std::u16string_view kFont =
    u"<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">";

TEST(HtmlText, WritesParagraphsFontRunsAndStyles) {
  const std::pair<std::u16string_view, std::u16string> cases[] = {
      {u"", u""},
      {u"\n", u"<P ALIGN=\"LEFT\">" + std::u16string(kFont) + u"</FONT></P>"},
      {u"a &amp; <b>b</b>", u"<P ALIGN=\"LEFT\">" + std::u16string(kFont) + u"a &amp; <B>b</B></FONT></P>"},
      // The layout a paragraph starts with belongs to all of it, its break included.
      {u"<p align='center'><textformat leftmargin='5'>x</textformat>y</p><p>z</p>",
       u"<TEXTFORMAT LEFTMARGIN=\"5\"><P ALIGN=\"CENTER\">" + std::u16string(kFont) +
           u"xy</FONT></P></TEXTFORMAT><P ALIGN=\"LEFT\">" + std::u16string(kFont) + u"z</FONT></P>"},
      // A run back to an open level's format closes what is inside it.
      {u"a<font face='F'>b<font size='14'>c</font></font>d",
       u"<P ALIGN=\"LEFT\">" + std::u16string(kFont) + u"a<FONT FACE=\"F\">b<FONT SIZE=\"14\">c</FONT></FONT>d</FONT></P>"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(roundTrip(html), expected);
}

TEST(HtmlText, SingleLineFieldsRunParagraphsTogether) {
  EXPECT_EQ(parseHtml(u"<p>a</p><p>b</p>\nc", defaultTextFormat(), {false, 8}).text, u"ab\rc");
  // With the first option true, each paragraph end adds a \r and the \n adds its own, so two stand
  // before c. With it false, only the \n leaves a break.
  EXPECT_EQ(parseHtml(u"<p>a</p><p>b</p>\nc", defaultTextFormat(), {true, 8}).text, u"a\rb\r\rc");
  // Before SWF 8 line ends in the markup vanish.
  EXPECT_EQ(parseHtml(u"a\nb", defaultTextFormat(), {true, 7}).text, u"ab");
}

TEST(HtmlText, CondensedWhiteIsOneSpaceAndNoneAtALineStart) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"\n \t", u""},
      {u"\n \tasdf \t  \n", u"asdf "},
      {u"test \ntest\n\ntest", u"test test test"},
      {u"<b> </b>x", u"x"},
      {u"\n <p>t\ne s\tt </p> \n", u"t e s t \r"},
  };
  // The third option turns condensing on. In the last case the white space after </p> falls at a
  // line start, so nothing follows the \r.
  for (const auto& [html, text] : cases)
    EXPECT_EQ(parseHtml(html, defaultTextFormat(), {true, 8, true}).text, text);
}

TEST(HtmlText, ReadsEntitiesBreaksAndRelativeSizes) {
  FormattedText parsed = parseHtml(u"&lt;&#65;&#x42;&unknown;<br><font size='+2'>s</font>",
                                   defaultTextFormat(), {true, 8});
  EXPECT_EQ(parsed.text, u"<AB&unknown;\rs");
  ASSERT_EQ(parsed.formats.size(), parsed.text.size());
  // The relative size is added to the default of 12: 12 + 2 = 14.
  EXPECT_EQ(parsed.formats.back().size, 14);
}

TEST(TextFieldFormats, RangeFormatKeepsOnlyWhatAllCharactersShare) {
  TextFieldFormats formats;
  formats.reset(4);
  TextFormatValues bold;
  bold.bold = true;
  formats.applyTo(u"abcd", 1, 3, bold);
  EXPECT_EQ(formats.formatOf(1, 3).bold, true);
  // Character 0 lies outside the bolded range, which covers 1 and 2, so the three characters
  // disagree and bold is left unset.
  EXPECT_FALSE(formats.formatOf(0, 3).bold.has_value());
  EXPECT_EQ(formats.formatOf(0, 3).font, u"Times New Roman");
  // An empty range reports the format new text gets.
  EXPECT_EQ(formats.formatOf(2, 2), formats.newFormat());
}

}  // namespace
}  // namespace avm1
