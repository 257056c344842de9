#include <gtest/gtest.h>

#include "player/render/StageTransform.h"

namespace orv::render {
namespace {

TEST(StageTransform, ScaleModesAndAlignmentPlaceTheStage) {
  const StageRect stage{0, 0, 11000, 8000};  // 550 x 400 pixels
  struct Case {
    const char* name;
    int viewportWidth, viewportHeight;
    ScaleMode mode;
    const char* align;
    Matrix expected;
  } cases[] = {
      {"show all, wide, centred", 1100, 400, ScaleMode::ShowAll, "", {0.05, 0, 0, 0.05, 275, 0}},
      {"show all, wide, left", 1100, 400, ScaleMode::ShowAll, "L", {0.05, 0, 0, 0.05, 0, 0}},
      {"show all, wide, right", 1100, 400, ScaleMode::ShowAll, "R", {0.05, 0, 0, 0.05, 550, 0}},
      {"show all, tall, centred", 275, 1000, ScaleMode::ShowAll, "", {0.025, 0, 0, 0.025, 0, 400}},
      {"show all, tall, top", 275, 1000, ScaleMode::ShowAll, "T", {0.025, 0, 0, 0.025, 0, 0}},
      {"show all, tall, bottom right", 275, 1000, ScaleMode::ShowAll, "BR", {0.025, 0, 0, 0.025, 0, 800}},
      {"no border, wide, centred", 1100, 400, ScaleMode::NoBorder, "", {0.1, 0, 0, 0.1, 0, -200}},
      {"no border, wide, bottom", 1100, 400, ScaleMode::NoBorder, "B", {0.1, 0, 0, 0.1, 0, -400}},
      {"exact fit", 1100, 200, ScaleMode::ExactFit, "TL", {0.1, 0, 0, 0.025, 0, 0}},
      {"no scale, centred", 1100, 600, ScaleMode::NoScale, "", {0.05, 0, 0, 0.05, 275, 100}},
      {"no scale, top left", 1100, 600, ScaleMode::NoScale, "TL", {0.05, 0, 0, 0.05, 0, 0}},
      {"no scale, top right", 1100, 600, ScaleMode::NoScale, "TR", {0.05, 0, 0, 0.05, 550, 0}},
      {"no scale, bottom left", 1100, 600, ScaleMode::NoScale, "BL", {0.05, 0, 0, 0.05, 0, 200}},
      {"no scale, bottom right", 1100, 600, ScaleMode::NoScale, "BR", {0.05, 0, 0, 0.05, 550, 200}},
      {"no scale, smaller viewport, centred", 275, 200, ScaleMode::NoScale, "", {0.05, 0, 0, 0.05, -138, -100}},
  };
  for (const Case& c : cases) {
    const Matrix m = stageTransform(stage, c.viewportWidth, c.viewportHeight, c.mode, parseStageAlign(c.align));
    EXPECT_NEAR(m.a, c.expected.a, 1e-12) << c.name;
    EXPECT_NEAR(m.d, c.expected.d, 1e-12) << c.name;
    EXPECT_EQ(m.b, 0) << c.name;
    EXPECT_EQ(m.c, 0) << c.name;
    EXPECT_NEAR(m.tx, c.expected.tx, 1e-9) << c.name;
    EXPECT_NEAR(m.ty, c.expected.ty, 1e-9) << c.name;
  }
}

TEST(StageTransform, StageOriginMapsToTheAlignedCorner) {
  const StageRect stage{200, -400, 11200, 7600};
  const Matrix m = stageTransform(stage, 1100, 800, ScaleMode::ShowAll, 0);
  const Point topLeft = m.apply({200, -400});
  const Point bottomRight = m.apply({11200, 7600});
  EXPECT_NEAR(topLeft.x, 0, 1e-4);
  EXPECT_NEAR(topLeft.y, 0, 1e-4);
  EXPECT_NEAR(bottomRight.x, 1100, 1e-3);
  EXPECT_NEAR(bottomRight.y, 800, 1e-3);
}

TEST(StageTransform, EmptyStageOrViewportStaysFinite) {
  const Matrix m = stageTransform({0, 0, 0, 0}, 0, 0, ScaleMode::ShowAll, 0);
  EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.tx) && std::isfinite(m.ty));
}

TEST(StageTransform, ParsesModeAndAlignText) {
  EXPECT_EQ(parseScaleMode("ShowAll"), ScaleMode::ShowAll);
  EXPECT_EQ(parseScaleMode("noscale"), ScaleMode::NoScale);
  EXPECT_EQ(parseScaleMode("EXACTFIT"), ScaleMode::ExactFit);
  EXPECT_EQ(parseScaleMode("NoBorder"), ScaleMode::NoBorder);
  EXPECT_EQ(parseScaleMode("stretch"), std::nullopt);
  EXPECT_EQ(parseStageAlign(""), 0u);
  EXPECT_EQ(parseStageAlign("tl"), kAlignTop | kAlignLeft);
  EXPECT_EQ(parseStageAlign("RB"), kAlignRight | kAlignBottom);
  // Both sides named: left and top win when the stage is placed.
  const Matrix m = stageTransform({0, 0, 2000, 2000}, 300, 300, ScaleMode::NoScale, parseStageAlign("LRTB"));
  EXPECT_EQ(m.tx, 0);
  EXPECT_EQ(m.ty, 0);
}

}  // namespace
}  // namespace orv::render
