// The host's side of the player: loading, levels, URLs, the clock and the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "player/display/FileUrl.h"
#include "tests/native/display/MovieFixtures.h"
#include "tests/native/display/TestPlayer.h"
#include "util/file/WholeFile.h"

namespace orv::display::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// One frame that traces the text, so the trace shows which movies ran and in what order.
swf::Writer tracingMovie(std::u16string_view text, swf::Rgba background = {255, 255, 255, 255}) {
  swf::Writer writer(8);
  writer.setStageSize(100, 100);
  writer.setFrameRate(20);
  writer.backgroundColor(background);
  writer.doAction(traceAction(text));
  writer.showFrame();
  return writer;
}

// A folder that lives as long as the object. Its name includes the running test's name, which
// keeps tests apart and means that it can be created only inside a test, where current_test_info()
// is not null.
struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("orv-display-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = path / name;
    file::writeWholeFile(file.u16string(), bytes);
    return file;
  }
};

TEST(Player, RefusesWhatIsNotAMovieAndKeepsTheOldOne) {
  auto player = makePlayer();
  std::string error;
  ASSERT_TRUE(player->loadFromMemory(tracingMovie(u"first").finish(), u"", error));
  // Four bytes with no movie signature, then a path that does not exist. Both must fail with a
  // message and leave the first movie loaded, as its trace line shows at the end.
  EXPECT_FALSE(player->loadFromMemory({'n', 'o', 'p', 'e'}, u"", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(player->loadFromPath(u"/no/such/movie.swf", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  auto& trace = collectTrace(*player);
  player->runFrame();
  EXPECT_EQ(trace, Lines{u"first"});
}

TEST(Player, LoadsLevelsFromFileUrlsInTheirEveryFormAndOthersThroughTheResolver) {
  TempFolder folder;
  const fs::path main = folder.write("main.swf", tracingMovie(u"main").finish());
  folder.write("level one.swf", tracingMovie(u"one").finish());
  auto player = makePlayer();
  auto& trace = collectTrace(*player);
  std::string error;
  ASSERT_TRUE(player->loadFromPath(main.u16string(), error)) << error;
  EXPECT_EQ(player->level(0)->movie().url, pathToFileUrl(main.u16string()));

  // Relative to the main movie, with an escaped space.
  EXPECT_TRUE(player->loadMovie(1, u"level%20one.swf"));
  // The same file by an absolute URL with backslashes and one slash.
  std::u16string odd = u"file:" + folder.path.u16string() + u"\\level one.swf";
  EXPECT_TRUE(player->loadMovie(2, odd));
  EXPECT_FALSE(player->loadMovie(3, u"missing.swf"));

  std::vector<std::u16string> asked;
  // The resolver is installed after the file loads, so 'asked' holds just the two http requests.
  // Returning false makes loadMovie fail for that URL.
  player->setResourceResolver([&](std::u16string_view url, std::vector<uint8_t>& bytes) {
    asked.emplace_back(url);
    if (url != u"http://example.test/remote.swf") return false;
    bytes = tracingMovie(u"remote").finish();
    return true;
  });
  EXPECT_TRUE(player->loadMovie(4, u"http://example.test/remote.swf"));
  EXPECT_FALSE(player->loadMovie(5, u"http://example.test/other.swf"));
  EXPECT_EQ(asked.size(), 2u);

  player->runFrame();
  // One frame runs the levels in ascending order: 0, 1, 2 and 4. Levels 1 and 2 hold the same
  // file, and the failed loads into 3 and 5 add no line.
  EXPECT_EQ(trace, (Lines{u"main", u"one", u"one", u"remote"}));
  EXPECT_TRUE(player->loadMovie(1, u""));  // unloads the level
  EXPECT_EQ(player->level(1), nullptr);
}

TEST(Player, TheFrameClockRunsTheFramesThatFallDue) {
  auto player = makePlayer();
  std::string error;
  swf::Writer writer = stageWriter();  // 10 frames per second
  writer.showFrame();
  writer.showFrame();
  ASSERT_TRUE(player->loadFromMemory(writer.finish(), u"", error));
  EXPECT_EQ(player->frameRate(), 10);
  // At 10 frames per second a frame falls due every 100 ms. After 50 ms none has run, after 110 in
  // all one has, and after 360 in all three have.
  player->advanceTime(50);
  EXPECT_EQ(player->framesRun(), 0);
  player->advanceTime(60);
  EXPECT_EQ(player->framesRun(), 1);
  player->advanceTime(250);
  EXPECT_EQ(player->framesRun(), 3);
  EXPECT_DOUBLE_EQ(player->clockMs(), 200);  // two intervals after the first frame
  // gotoFrame counts from 0 while currentFrame counts from 1, so index 1 is frame 2. The movie has
  // two frames, which puts index 2 out of range.
  EXPECT_TRUE(player->gotoFrame(1));
  EXPECT_EQ(player->level(0)->currentFrame(), 2);
  EXPECT_FALSE(player->gotoFrame(2));
}

TEST(Player, ActionScript3IsShownOnceWithoutItsScripts) {
  swf::Writer writer = stageWriter(9);
  writer.fileAttributes(swf::FileAttributes::ActionScript3);
  place(writer, 1, square(writer, 100, kGreen));
  writer.showFrame();
  auto player = makePlayer();
  std::vector<std::string> diagnostics;
  player->setDiagnosticsHandler([&](std::string_view line) { diagnostics.emplace_back(line); });
  std::string error;
  ASSERT_TRUE(player->loadFromMemory(writer.finish(), u"", error));
  // The same movie is loaded twice on purpose: the player must give its diagnostic once, not once
  // per load.
  ASSERT_TRUE(player->loadFromMemory(writer.finish(), u"", error));
  player->runFrame();
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("ActionScript 3 is not supported"), std::string::npos);
  EXPECT_EQ(pixel(renderStage(*player), 50, 50), kGreen);
}

TEST(Player, BackgroundScaleAndAlignShapeThePicture) {
  auto player = makePlayer();
  std::string error;
  // This movie's dark background must not outlast it. The next load brings a white one, which the
  // border check below relies on.
  ASSERT_TRUE(player->loadFromMemory(tracingMovie(u"", {10, 20, 30, 255}).finish(), u"", error));
  swf::Writer withSquare = stageWriter();
  place(withSquare, 1, square(withSquare, 100, kRed));
  withSquare.showFrame();
  ASSERT_TRUE(player->loadFromMemory(withSquare.finish(), u"", error));
  player->runFrame();

  // The surface is twice as wide as the stage. Centred at its own size, the stage covers x from 50
  // to 149, so x = 100 shows the square and x = 10 shows the border.
  render::Surface wide(200, 100);
  player->render(wide);  // show all: the stage in the middle, borders aside
  EXPECT_EQ(pixel(wide, 100, 50), kRed);
  EXPECT_EQ(pixel(wide, 10, 50), (swf::Rgba{255, 255, 255, 255}));
  // Exact fit stretches the stage over the full 200 pixels, so x = 10 now falls on the square.
  player->setScaleMode(render::ScaleMode::ExactFit);
  player->render(wide);
  EXPECT_EQ(pixel(wide, 10, 50), kRed);
  player->setScaleMode(render::ScaleMode::NoScale);
  // Unscaled and aligned left, the stage covers x from 0 to 99. That leaves x = 150 outside it,
  // showing the background colour set by the host instead of the movie's white.
  player->setAlign("L");
  player->setBackgroundColor(0x0000FF);
  player->render(wide);
  EXPECT_EQ(pixel(wide, 10, 50), kRed);
  EXPECT_EQ(pixel(wide, 150, 50), kBlue);
  player->setTransparent(true);
  player->render(wide);
  // Compares the raw stored pixel: a transparent player leaves 0 in all channels, alpha included,
  // where the stage does not reach.
  EXPECT_EQ(wide.at(150, 50), 0u);
  EXPECT_FALSE(player->setScale("Huge"));
  // The explicit string_view selects the overload that parses text rather than the numeric one
  // used above. Five digits do not form a colour, so it is refused.
  EXPECT_FALSE(player->setBackgroundColor(std::string_view("#12345")));
}

}  // namespace
}  // namespace orv::display::test
