// Buttons under the mouse and keyboard, and clip-depth masks.
#include <gtest/gtest.h>

#include "player/display/ButtonObject.h"
#include "tests/native/display/MovieFixtures.h"

namespace orv::display::test {
namespace {

constexpr swf::Rgba kWhite{255, 255, 255, 255};

// The four flags choose the button states that show the character; hit marks it as part of the
// area that reacts to the mouse. All records share depth 1, which works here because no two of
// them belong to the same state.
swf::ButtonRecord record(uint16_t id, bool up, bool over, bool down, bool hit) {
  swf::ButtonRecord r;
  r.characterId = id;
  r.depth = 1;
  r.up = up;
  r.over = over;
  r.down = down;
  r.hitTest = hit;
  return r;
}

// Mouse actions pass a condition and leave the key at 0. Key actions do the opposite, with
// condition 0 and the key's character.
swf::ButtonAction onCondition(uint16_t condition, std::u16string_view text, uint8_t key = 0) {
  swf::ButtonAction action;
  action.conditions = condition;
  action.keyCode = key;
  action.actions = traceAction(text);
  return action;
}

// A 20-pixel button at (40, 40): red up, green over, blue down.
swf::Writer buttonMovie() {
  swf::Writer writer = stageWriter();
  const uint16_t red = square(writer, 20, kRed);
  const uint16_t green = square(writer, 20, kGreen);
  const uint16_t blue = square(writer, 20, kBlue);
  namespace C = swf::ButtonCondition;
  swf::DefineButton button;
  // Each visible state has its own colour, so one pixel tells which state is shown. The hit record
  // reuses the red square, which makes the hit area the same 20 pixels as the picture.
  button.records = {record(red, true, false, false, false), record(green, false, true, false, false),
                    record(blue, false, false, true, false), record(red, false, false, false, true)};
  button.actions = {onCondition(C::IdleToOverUp, u"over"),
                    onCondition(C::OverUpToIdle, u"out"),
                    onCondition(C::OverUpToOverDown, u"press"),
                    onCondition(C::OverDownToOverUp, u"release"),
                    onCondition(C::OverDownToOutDown, u"dragOut"),
                    onCondition(C::OutDownToOverDown, u"dragOver"),
                    onCondition(C::OutDownToIdle, u"releaseOutside"),
                    onCondition(0, u"key a", 'a')};
  const uint16_t id = writer.add(button);
  place(writer, 1, id, at(40, 40));
  writer.showFrame();
  return writer;
}

TEST(Button, StatesAndActionsFollowTheMouse) {
  auto player = playerFor(buttonMovie());
  auto& trace = collectTrace(*player);
  player->runFrame();
  // Renders anew at each call and reads the middle of the button, which covers pixels 40 to 60
  // both ways.
  auto shown = [&] { return pixel(renderStage(*player), 50, 50); };
  EXPECT_EQ(shown(), kRed);

  struct Step {
    const char* what;
    std::function<void()> act;
    swf::Rgba color;
    std::vector<std::u16string> traced;
  };
  // The steps form one sequence: each starts from the state the one before it left, so they cannot
  // be reordered. Dragging off with the mouse held shows the over picture, not the up picture, and
  // the up picture returns only with the release outside.
  const std::vector<Step> steps = {
      {"move onto", [&] { player->mouseMove(50, 50); }, kGreen, {u"over"}},
      {"press", [&] { player->mouseDown(); }, kBlue, {u"press"}},
      {"release", [&] { player->mouseUp(); }, kGreen, {u"release"}},
      {"press again", [&] { player->mouseDown(); }, kBlue, {u"press"}},
      {"drag off", [&] { player->mouseMove(5, 5); }, kGreen, {u"dragOut"}},
      {"drag back", [&] { player->mouseMove(45, 45); }, kBlue, {u"dragOver"}},
      {"drag off again", [&] { player->mouseMove(90, 90); }, kGreen, {u"dragOut"}},
      {"release outside", [&] { player->mouseUp(); }, kRed, {u"releaseOutside"}},
      {"move on and off", [&] { player->mouseMove(41, 41); player->mouseMove(70, 41); }, kRed,
       {u"over", u"out"}},
  };
  for (const auto& step : steps) {
    // Emptied before each step, so the comparison covers just the actions this step caused.
    trace.clear();
    step.act();
    EXPECT_EQ(shown(), step.color) << step.what;
    EXPECT_EQ(trace, step.traced) << step.what;
  }
}

TEST(Button, KeyActionsAnswerTheirKey) {
  auto player = playerFor(buttonMovie());
  auto& trace = collectTrace(*player);
  player->runFrame();
  // The button's key is the character 'a', 97, which matches the second argument; the first is the
  // key code, 65 for 'A'. The mouse never enters the button here, so key actions do not depend on
  // hovering.
  player->keyDown('B', 'b');
  EXPECT_TRUE(trace.empty());
  player->keyDown('A', 'a');
  EXPECT_EQ(trace, std::vector<std::u16string>{u"key a"});
}

TEST(Button, TheHitAreaDecidesWhereTheMouseFindsIt) {
  auto player = playerFor(buttonMovie());
  player->runFrame();
  // Positions here are in twips, 20 to a pixel, unlike the pixel arguments of mouseMove. The hit
  // area spans pixels 40 to 60, so 50 is inside while 39 and 61 are outside.
  EXPECT_NE(player->mouseTargetAt(50 * 20, 50 * 20), nullptr);
  EXPECT_EQ(player->mouseTargetAt(39 * 20, 50 * 20), nullptr);
  EXPECT_EQ(player->mouseTargetAt(61 * 20, 61 * 20), nullptr);
}

TEST(Mask, ClipDepthShowsOnlyTheMaskedDepthsInsideTheMask) {
  swf::Writer writer = stageWriter();
  // The rectangle is given as left, right, top, bottom in twips: 50 * 20 = 1000 wide and 100 * 20
  // = 2000 high.
  const uint16_t maskShape = writer.defineRectangle({0, 50 * 20, 0, 100 * 20}, kBlue);  // left half
  const uint16_t full = square(writer, 100, kRed);
  const uint16_t small = square(writer, 10, kGreen);
  // The clip depth is the last depth the mask affects. With 2, the full square at depth 2 is
  // clipped and the small one at depth 3 is not.
  place(writer, 1, maskShape, {}, 2);  // masks depth 2 only
  place(writer, 2, full);
  place(writer, 3, small, at(70, 70));
  writer.showFrame();
  auto player = playerFor(writer, false);
  player->runFrame();
  const auto surface = renderStage(*player);
  EXPECT_EQ(pixel(surface, 25, 50), kRed);    // inside the mask
  EXPECT_EQ(pixel(surface, 75, 50), kWhite);  // outside it: the mask itself is not drawn
  EXPECT_EQ(pixel(surface, 75, 75), kGreen);  // depth 3 is not masked
}

TEST(Display, ColourTransformsAndMatricesCompose) {
  swf::Writer writer = stageWriter();
  const uint16_t red = square(writer, 10, kRed);
  const uint16_t sprite = writer.beginSprite();
  swf::PlaceObject inner;
  inner.depth = 1;
  inner.characterId = red;
  // The first four numbers multiply red, green, blue and alpha, with 256 meaning 1.0; the last
  // four are added. Red (255, 0, 0, 255) gives 255 * 0 + 0 = 0 for red and 0 + 255 = 255 for
  // green, with alpha unchanged.
  inner.colorTransform = swf::ColorTransform{0, 256, 256, 256, 0, 255, 0, 0};  // red to green
  writer.add(inner);
  // The sprite has its own timeline, so its frame must be ended and the sprite closed before the
  // main timeline can place it.
  writer.showFrame();
  writer.endSprite();
  swf::Matrix twice = at(20, 20);
  // Scales are 16.16 fixed point, so 2 << 16 is 2.0.
  twice.scaleX = twice.scaleY = 2 << 16;
  place(writer, 1, sprite, twice);
  writer.showFrame();
  auto player = playerFor(writer, false);
  player->runFrame();
  const auto surface = renderStage(*player);
  EXPECT_EQ(pixel(surface, 38, 38), kGreen);  // 20 + 2 * 10 = 40: still inside
  EXPECT_EQ(pixel(surface, 42, 42), kWhite);
}

}  // namespace
}  // namespace orv::display::test
