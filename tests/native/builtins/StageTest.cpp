// Stage's size and onResize follow the viewport only while the stage is not
// scaled.
#include <gtest/gtest.h>

#include "tests/native/builtins/MovieRun.h"

namespace orv::builtins_test {
namespace {

const char* kListener =
    "Stage.addListener({onResize: function () { trace('resize ' + Stage.width + 'x' + Stage.height); }});\n";

TEST(Stage, NoScaleFollowsTheViewport) {
  const std::string folder = freshFolder("stage-noscale");
  // 'TL' reads back as 'LT', so the alignment letters are put in a fixed order. The unknown mode
  // 'bogus' leaves 'noScale' in place.
  MovieRun run(std::string(kListener) +
                   "trace(Stage.scaleMode + ' ' + Stage.width);\n"
                   "Stage.scaleMode = 'noScale'; Stage.align = 'TL';\n"
                   "Stage.scaleMode = 'bogus';\n"
                   "trace(Stage.scaleMode + ' ' + Stage.align);\n",
               folder);
  run.frames(1);
  run.player->setViewportSize(550, 400);  // the window opening
  run.player->setViewportSize(640, 480);
  run.player->setViewportSize(640, 480);  // no change, no event
  EXPECT_EQ(run.trace(), "showAll 550\nnoScale LT\nresize 640x480");
  EXPECT_EQ(run.player->scaleMode(), render::ScaleMode::NoScale);
}

TEST(Stage, ScaledStageKeepsTheMovieSize) {
  const std::string folder = freshFolder("stage-showall");
  MovieRun run(std::string(kListener) + "Stage.scaleMode = 'exactFit';\n", folder);
  run.frames(1);
  run.player->setViewportSize(550, 400);
  run.player->setViewportSize(800, 600);
  // Lines from the earlier size changes are dropped, so the empty trace below speaks for the last
  // resize alone.
  run.lines.clear();
  run.player->setViewportSize(900, 700);
  EXPECT_EQ(run.trace(), "");
  MovieRun check("trace(Stage.width + ' ' + Stage.scaleMode);", folder);
  // Here the host sets the mode and the script reads it back, the reverse of the first test. The
  // width stays 550, the movie's own, although the viewport is 800 wide.
  check.player->setScaleMode(render::ScaleMode::ExactFit);
  check.player->setViewportSize(800, 600);
  check.frames(1);
  EXPECT_EQ(check.trace(), "550 exactFit");
}

}  // namespace
}  // namespace orv::builtins_test
