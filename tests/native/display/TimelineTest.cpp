// Going to a frame builds the display list that frame has, whichever way the
// clip goes and however far.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "player/display/MovieClip.h"
#include "tests/native/display/MovieFixtures.h"

namespace orv::display::test {
namespace {

// What is on a clip's list: depth, character, position and the frame that
// placed it (which tells a kept instance from a new one).
using Entry = std::tuple<int, uint16_t, double, double, int>;
std::vector<Entry> listing(const MovieClip& clip) {
  std::vector<Entry> out;
  for (const auto& [depth, child] : clip.children())
    out.emplace_back(depth, child->characterId(), child->matrix().tx, child->matrix().ty,
                     child->placedFrame());
  return out;
}

// Five frames: A placed, B added and A moved, A removed, A placed anew,
// B replaced by C at the same depth.
struct FiveFrames {
  swf::Writer writer;
  uint16_t a, b, c;
  explicit FiveFrames(uint8_t version = 8) : writer(stageWriter(version)) {
    a = square(writer, 10, kRed);
    b = square(writer, 10, kGreen);
    c = square(writer, 10, kBlue);
    place(writer, 1, a, at(5, 5));
    writer.showFrame();
    place(writer, 2, b, at(20, 20));
    moveTo(writer, 1, at(30, 5));
    writer.showFrame();
    writer.removeObject(1);
    writer.showFrame();
    place(writer, 1, a, at(50, 50));
    writer.showFrame();
    writer.removeObject(2);
    place(writer, 2, c, at(60, 60));
    writer.frameLabel(u"Last");
    writer.showFrame();
  }
};

TEST(Timeline, GotoGivesTheSameListAsPlayingThere) {
  FiveFrames movie;
  // The list each frame has when played from the start.
  std::map<int, std::vector<Entry>> played;
  {
    auto player = playerFor(movie.writer, false);
    for (int frame = 1; frame <= 5; ++frame) {
      player->runFrame();
      played[frame] = listing(*player->level(0));
    }
  }
  ASSERT_EQ(played[1].size(), 1u);
  ASSERT_EQ(played[3].size(), 1u);
  EXPECT_EQ(std::get<4>(played[4][0]), 4);  // A again, placed by frame 4

  for (int from = 1; from <= 5; ++from) {
    for (int to = 1; to <= 5; ++to) {
      auto player = playerFor(movie.writer, false);
      player->runFrame();
      MovieClip& root = *player->level(0);
      root.gotoFrame(from, false);
      root.gotoFrame(to, false);
      EXPECT_EQ(listing(root), played[to]) << "from frame " << from << " to " << to;
      EXPECT_EQ(root.currentFrame(), to);
    }
  }
}

TEST(Timeline, KeepsAnInstanceWhoseFrameStillHasIt) {
  FiveFrames movie;
  auto player = playerFor(movie.writer, false);
  player->runFrame();
  MovieClip& root = *player->level(0);
  root.gotoFrame(2, false);
  DisplayObject* b = root.childAtDepth(2 - DisplayObject::kTimelineDepthOffset);
  DisplayObject* a = root.childAtDepth(1 - DisplayObject::kTimelineDepthOffset);
  ASSERT_TRUE(a && b);
  root.gotoFrame(1, false);  // back: A stays the same object, moved back
  EXPECT_EQ(root.childAtDepth(1 - DisplayObject::kTimelineDepthOffset), a);
  EXPECT_EQ(a->matrix().tx, 5 * 20);
  EXPECT_EQ(root.childAtDepth(2 - DisplayObject::kTimelineDepthOffset), nullptr);
  root.gotoFrame(4, false);  // forward past A's removal: a new A
  EXPECT_NE(root.childAtDepth(1 - DisplayObject::kTimelineDepthOffset), a);
}

TEST(Timeline, ScriptObjectsSurviveGotoAndLabelsFindFrames) {
  FiveFrames movie(6);
  auto player = playerFor(movie.writer, false);
  player->runFrame();
  MovieClip& root = *player->level(0);
  MovieClip* made = root.createEmptyMovieClip(u"made", 5);
  ASSERT_TRUE(root.gotoLabel(u"last", false));  // letter case does not matter
  EXPECT_EQ(root.currentFrame(), 5);
  root.createEmptyMovieClip(u"low", -100);
  root.gotoFrame(1, false);
  EXPECT_EQ(root.childAtDepth(5), made);
  // Going back clears the timeline's depths, of scripts' objects too.
  EXPECT_EQ(root.childAtDepth(-100), nullptr);
  EXPECT_FALSE(root.gotoLabel(u"nowhere", false));
  EXPECT_EQ(root.currentFrame(), 1);

  FiveFrames strict(7);  // nor from SWF 7 on, where instance names match exactly
  auto player7 = playerFor(strict.writer, false);
  player7->runFrame();
  EXPECT_TRUE(player7->level(0)->gotoLabel(u"LAST", false));
  EXPECT_EQ(player7->level(0)->currentFrame(), 5);
}

TEST(Timeline, PlaysToTheEndAndLoopsToTheFirstFrame) {
  FiveFrames movie;
  auto player = playerFor(movie.writer, false);
  for (int i = 0; i < 6; ++i) player->runFrame();
  const MovieClip& root = *player->level(0);
  EXPECT_EQ(root.currentFrame(), 1);
  ASSERT_EQ(root.children().size(), 1u);
  EXPECT_EQ(root.children().begin()->second->characterId(), movie.a);
  EXPECT_EQ(root.children().begin()->second->matrix().tx, 5 * 20);
}

// Only a stream that closes its last frame and ends with End plays on
// from its last frame to its first.
TEST(Timeline, LoopsOnlyOverAClosedAndEndedStream) {
  using T = swf::Tag;
  const std::vector<T> closed{T(swf::DoAction{}), T(swf::ShowFrame{}), T(swf::ShowFrame{}), T(swf::End{})};
  const std::vector<T> unended{T(swf::DoAction{}), T(swf::ShowFrame{}), T(swf::ShowFrame{})};
  const std::vector<T> tail{T(swf::ShowFrame{}), T(swf::DoAction{}), T(swf::End{})};
  EXPECT_TRUE(Timeline::build(closed, 1).loops());
  EXPECT_FALSE(Timeline::build(unended, 2).loops());
  const Timeline withTail = Timeline::build(tail, 2);
  EXPECT_FALSE(withTail.loops());
  EXPECT_EQ(withTail.frameCount(), 2);  // the tail is played once, as a frame
}

TEST(Timeline, NestedSpritesPlayTheirOwnTimelines) {
  swf::Writer writer = stageWriter();
  const uint16_t red = square(writer, 10, kRed);
  const uint16_t green = square(writer, 10, kGreen);
  const uint16_t sprite = writer.beginSprite();
  place(writer, 1, red);
  writer.showFrame();
  writer.removeObject(1);
  place(writer, 1, green);
  writer.showFrame();
  writer.endSprite();
  place(writer, 1, sprite, at(40, 40), std::nullopt, u"inner");
  writer.add(swf::DoAction{[] {
    ::swf::ActionAssembler a(8);
    a.op(::swf::ActionCode::Stop);
    return a.finish();
  }()});
  writer.showFrame();
  writer.showFrame();

  auto player = playerFor(writer);
  player->runFrame();
  MovieClip& root = *player->level(0);
  auto* inner = static_cast<MovieClip*>(root.childByName(u"inner", false));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->currentFrame(), 1);
  EXPECT_EQ(pixel(renderStage(*player), 45, 45), kRed);
  player->runFrame();
  EXPECT_EQ(root.currentFrame(), 1);  // the root stopped itself
  EXPECT_EQ(inner->currentFrame(), 2);  // the sprite plays on
  EXPECT_EQ(pixel(renderStage(*player), 45, 45), kGreen);
  EXPECT_EQ(pixel(renderStage(*player), 35, 35), (swf::Rgba{255, 255, 255, 255}));
  const auto m = inner->childAtDepth(1 - DisplayObject::kTimelineDepthOffset)->concatenatedMatrix();
  EXPECT_EQ(m.tx, 40 * 20);
}

TEST(Timeline, ASpriteThatPlacesItselfStopsAtADepthLimit) {
  swf::Writer writer = stageWriter();
  const uint16_t red = square(writer, 10, kRed);
  // The sprite's id is the next one the writer hands out.
  const uint16_t self = writer.beginSprite();
  place(writer, 1, red);
  place(writer, 2, self, at(1, 1));
  writer.showFrame();
  writer.endSprite();
  // A button whose state holds the sprite, and the sprite holds the button.
  swf::DefineButton button;
  swf::ButtonRecord record;
  record.characterId = self;
  record.up = true;
  record.depth = 1;
  button.records = {record};
  const uint16_t buttonId = writer.add(button);
  place(writer, 1, self);
  place(writer, 2, buttonId);
  writer.showFrame();

  auto player = playerFor(writer);
  for (int i = 0; i < 3; ++i) player->runFrame();
  int nesting = 0;
  const int first = 1 - DisplayObject::kTimelineDepthOffset;
  for (const DisplayObject* clip = player->level(0)->childAtDepth(first); clip;) {
    const auto* asClip = static_cast<const MovieClip*>(clip);
    const DisplayObject* inner = asClip->childAtDepth(2 - DisplayObject::kTimelineDepthOffset);
    clip = inner && inner->kind() == DisplayObject::Kind::MovieClip ? inner : nullptr;
    if (clip) ++nesting;
  }
  EXPECT_GT(nesting, 10);
  EXPECT_LE(nesting, MovieClip::kMaxNesting);
  EXPECT_EQ(pixel(renderStage(*player), 5, 5), kRed);
}

}  // namespace
}  // namespace orv::display::test
