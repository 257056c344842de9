// Static text through the movie's glyphs, and text fields through the device font.
#include <gtest/gtest.h>

#include <functional>

#include "player/display/EditText.h"
#include "player/display/MovieClip.h"
#include "player/swf/ShapeBuilder.h"
#include "tests/native/display/MovieFixtures.h"

namespace orv::display::test {
namespace {

constexpr swf::Rgba kWhite{255, 255, 255, 255};

// Places one square glyph twice and samples inside both, between them and under the baseline, so a
// wrong scale, advance or offset shows up as a wrong colour.
TEST(StaticText, DrawsEachGlyphAtItsAdvanceInTheRecordsColour) {
  swf::Writer writer = stageWriter();
  swf::ShapeBuilder glyph;  // a full em square standing on the baseline
  // Glyph units are 1024 to the em and y grows downwards, so a glyph standing on the baseline has
  // negative y. The last lineTo returns to the start and closes the outline.
  glyph.setFill0(1).moveTo(0, -1024).lineTo(1024, -1024).lineTo(1024, 0).lineTo(0, 0).lineTo(0, -1024);
  swf::DefineFont font;
  font.version = 2;
  font.name = u"Squares";
  font.glyphs = {glyph.edges()};
  font.codes = {u'x'};
  const uint16_t fontId = writer.add(font);

  swf::DefineText text;
  text.bounds = {0, 2000, 0, 2000};
  swf::TextRecord run;
  run.fontId = fontId;
  // Lengths here are in twentieths of a pixel. The em of 1024 units is scaled to 400 / 20 = 20
  // pixels.
  run.height = 400;  // 20 pixels
  run.color = kRed;
  run.xOffset = 200;
  // The offsets give the pen's start on the baseline: x = 200 / 20 = 10 and y = 800 / 20 = 40. The
  // glyph rises 20 pixels from there, to y = 20.
  run.yOffset = 800;
  // Each pair is a glyph index and an advance. 500 / 20 = 25 is 5 more than the glyph's width,
  // which leaves the white gap from x = 30 to 35.
  run.glyphs = {{0, 500}, {0, 500}};  // 25 pixels apart
  text.records = {run};
  const uint16_t textId = writer.add(text);
  place(writer, 1, textId);
  writer.showFrame();

  auto player = playerFor(writer, false);
  player->runFrame();
  const auto surface = renderStage(*player);
  EXPECT_EQ(pixel(surface, 20, 30), kRed);   // first glyph: x 10..30, y 20..40
  EXPECT_EQ(pixel(surface, 32, 30), kWhite);  // the gap
  EXPECT_EQ(pixel(surface, 45, 30), kRed);   // second glyph: x 35..55
  EXPECT_EQ(pixel(surface, 20, 45), kWhite);  // below the baseline
}

// Counts dark pixels in a box whose right and bottom edges are excluded. Only the red channel is
// tested, so blue and black text count as ink, but red text would not.
int inkIn(const render::Surface& surface, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pixel(surface, x, y).r < 128) ++count;
  return count;
}

TEST(EditText, DrawsItsTextWithTheDeviceFontInsideItsBox) {
  swf::Writer writer = stageWriter();
  swf::DefineEditText field;
  field.bounds = {0, 80 * 20, 0, 30 * 20};
  field.fontId = 900;  // no such font: the device font stands in
  field.fontHeight = 20 * 20;
  field.textColor = kBlue;
  field.initialText = u"Hello";
  field.readOnly = true;
  const uint16_t id = writer.add(field);
  place(writer, 1, id, at(10, 10));
  writer.showFrame();
  auto player = playerFor(writer, false);
  player->runFrame();
  const auto surface = renderStage(*player);
  // The field is 80 by 30 pixels, placed at (10, 10), so its box reaches to (90, 40). The count is
  // a loose minimum, as the exact number depends on the font.
  EXPECT_GT(inkIn(surface, 10, 10, 90, 40), 30);
  EXPECT_EQ(inkIn(surface, 0, 45, 100, 100), 0);
  EXPECT_EQ(inkIn(surface, 0, 0, 10, 100), 0);
}

// Pixels of the stage whose colour passes a test.
int pixelsWhere(const render::Surface& surface, const std::function<bool(swf::Rgba)>& test) {
  int count = 0;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      if (test(pixel(surface, x, y))) ++count;
  return count;
}

// Formats part of a field from script and checks that both the new colour and the field's own
// appear on the stage.
TEST(EditText, DrawsTheColourAScriptFormatsItsTextWith) {
  swf::Writer writer = stageWriter();
  swf::DefineEditText field;
  field.bounds = {0, 80 * 20, 0, 30 * 20};
  field.fontId = 900;  // the device font
  field.fontHeight = 20 * 20;
  field.initialText = u"Hello";
  field.readOnly = true;
  place(writer, 1, writer.add(field), at(10, 10), std::nullopt, u"t");
  // var f = new TextFormat(); f.color = 0x00FF00; t.setTextFormat(0, 2, f);
  ::swf::ActionAssembler a(8);
  // "f" stays at the bottom while NewObject consumes the class name and the argument count of 0.
  // SetVariable then finds the name with the new object above it.
  a.push({u"f", int32_t{0}, u"TextFormat"});
  a.op(::swf::ActionCode::NewObject);
  a.op(::swf::ActionCode::SetVariable);
  a.push(u"f");
  a.op(::swf::ActionCode::GetVariable);
  a.push({u"color", int32_t{0x00FF00}});
  a.op(::swf::ActionCode::SetMember);
  a.push(u"f");
  a.op(::swf::ActionCode::GetVariable);
  // The TextFormat fetched just before is already on the stack as the third argument. The end 2
  // and the start 0 follow, then the count of 3. The end is exclusive, so characters 0 and 1 are
  // formatted.
  a.push({int32_t{2}, int32_t{0}, int32_t{3}, u"t"});
  a.op(::swf::ActionCode::GetVariable);
  a.push(u"setTextFormat");
  a.op(::swf::ActionCode::CallMethod);
  a.op(::swf::ActionCode::Pop);
  writer.doAction(a.finish());
  writer.showFrame();
  auto player = playerFor(writer);
  player->runFrame();
  const auto surface = renderStage(*player);
  // "He" green, "llo" in the field's own black.
  EXPECT_GT(pixelsWhere(surface, [](swf::Rgba p) { return p.g > 200 && p.r < 100 && p.b < 100; }), 10);
  EXPECT_GT(pixelsWhere(surface, [](swf::Rgba p) { return p.r < 100 && p.g < 100 && p.b < 100; }), 10);
}

// Measures the same text before and after wrapping is switched on, so the check does not depend on
// the font's actual line height.
TEST(EditText, WrapsWordsToTheBoxWhenAsked) {
  swf::Writer writer = stageWriter();
  writer.showFrame();
  auto player = playerFor(writer, false);
  player->runFrame();
  EditText* field = player->level(0)->createTextField(u"t", 1, 0, 0, 60, 100);
  field->setText(u"several words that do not fit");
  const double oneLine = field->textHeight();
  field->setWordWrap(true);
  // More than 2.5 times one line means at least three lines. The width is in twentieths of a
  // pixel, hence 60 * 20 for a box of 60 pixels.
  EXPECT_GT(field->textHeight(), 2.5 * oneLine);
  EXPECT_LE(field->textWidth(), 60 * 20);
}

// A closing p adds a line end even after the last paragraph, and br does so in either letter case.
// Known entities are decoded, an unknown one is kept as written, and a tag left open loses only
// its markup.
TEST(EditText, HtmlBecomesItsPlainText) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"<p>one</p><p>two</p>", u"one\rtwo\r"},
      {u"a<br>b<BR/>c", u"a\rb\rc"},
      {u"<font color=\"#FF0000\">x &amp; y &lt;3</font>", u"x & y <3"},
      {u"&unknown; stays", u"&unknown; stays"},
      {u"<b>unclosed", u"unclosed"},
  };
  for (const auto& [html, plain] : cases) EXPECT_EQ(plainTextOfHtml(html), plain);
}

}  // namespace
}  // namespace orv::display::test
