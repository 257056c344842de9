/*
 * Checks how a form's stored settings become a place on the screen, window style bits and scale
 * texts. A test fills a FormDefinition and either hands it straight to placeForm or folds it with
 * flagsFromDefinition into flag bits, which opaqueWindowStyles turns into a style and an extended
 * style. The scale texts are read from flag bits alone.
 */
#include <gtest/gtest.h>

#include "forms/FormFlags.h"
#include "forms/FormLayout.h"
#include "forms/WindowStyleBits.h"
#include "project/FormDefinition.h"

namespace orv::layout {
namespace {

constexpr ScreenSize kScreen{1024, 768};

struct PlacementCase {
  const char* what;
  bool centred;
  std::int32_t positionUnit, x, y, sizeUnit, width, height;
  Placement expected;
};

TEST(FormLayout, PlacesFormsByUnitAndCentring) {
  // In the centred percent row the size is 50 percent of the screen, 511 by 383, yet the position
  // comes from the raw 50: (1024 - 50) / 2 = 487 and (768 - 50) / 2 = 359. The percent position
  // row cuts 337.92 down to 337. Units 2 and 3 give zeros rather than an error.
  const PlacementCase cases[] = {
      {"pixels", false, 0, 10, 20, 0, 300, 200, {10, 20, 300, 200}},
      {"centred pixels", true, 0, 5, 5, 0, 800, 600, {112, 84, 800, 600}},
      // Centring takes the stored values even when they are percentages.
      {"centred percent", true, 0, 0, 0, 1, 50, 50, {487, 359, 511, 383}},
      {"percent position", false, 1, 33, 50, 0, 10, 10, {337, 383, 10, 10}},
      {"unknown units", false, 2, 33, 50, 3, 10, 10, {0, 0, 0, 0}},
  };
  for (const PlacementCase& c : cases) {
    FormDefinition definition;
    definition.centred = c.centred;
    definition.positionUnit = c.positionUnit;
    definition.x = c.x;
    definition.y = c.y;
    definition.sizeUnit = c.sizeUnit;
    definition.width = c.width;
    definition.height = c.height;
    const Placement placed = placeForm(definition, kScreen);
    EXPECT_EQ(placed.x, c.expected.x) << c.what;
    EXPECT_EQ(placed.y, c.expected.y) << c.what;
    EXPECT_EQ(placed.width, c.expected.width) << c.what;
    EXPECT_EQ(placed.height, c.expected.height) << c.what;
  }
}

// Even an exact product comes out one lower: 50 percent of 1024 is 512, but 511 is expected. Zero
// stays zero.
TEST(FormLayout, PercentOfTheScreenTruncatesBelowWholeNumbers) {
  EXPECT_EQ(byUnit(1, 50, 1024), 511);
  EXPECT_EQ(byUnit(1, 100, 1000), 999);
  EXPECT_EQ(byUnit(1, 0, 1024), 0);
}

struct StyleCase {
  std::int32_t frameStyle;
  bool noCaption;
  std::uint32_t style;
  std::uint32_t exStyle;
};

TEST(FormLayout, FrameStylesWithAndWithoutCaption) {
  using namespace style;
  const std::uint32_t boxes = kMinimizeBox | kMaximizeBox | kSystemMenu;
  const std::uint32_t captioned = kClipChildren | kCaption | boxes;
  // Without a caption the minimise and maximise boxes are dropped although their flags are set;
  // the system menu stays.
  const std::uint32_t bare = kPopup | kClipChildren | kBorder | kSystemMenu;
  // Frames 1 and 3 add the thick frame, 2 and 3 the tool window bit. Frame 4 loses the minimise
  // and maximise boxes even with a caption, frame 5 ignores the caption switch, and 6 gets no bits
  // at all.
  const StyleCase cases[] = {
      {0, false, captioned, 0},
      {0, true, bare, 0},
      {1, false, captioned | kThickFrame, 0},
      {1, true, bare | kThickFrame, 0},
      {2, false, captioned, kExToolWindow},
      {2, true, bare, kExToolWindow},
      {3, false, captioned | kThickFrame, kExToolWindow},
      {3, true, bare | kThickFrame, kExToolWindow},
      {4, false, kClipChildren | kCaption | kSystemMenu, 0},
      {4, true, kPopup | kClipChildren | kDialogFrame, 0},
      {5, false, kPopup | kClipChildren, 0},
      {5, true, kPopup | kClipChildren, 0},
      {6, false, 0, 0},
  };
  for (const StyleCase& c : cases) {
    FormDefinition definition;
    definition.windowStyle = c.frameStyle;
    definition.minimizeBox = definition.maximizeBox = definition.systemMenu = true;
    const WindowStyles styles = opaqueWindowStyles(flagsFromDefinition(definition), c.noCaption);
    EXPECT_EQ(styles.style, c.style) << "frame " << c.frameStyle << " captionless " << c.noCaption;
    EXPECT_EQ(styles.exStyle, c.exStyle) << "frame " << c.frameStyle;
  }
}

TEST(FormLayout, BoxesFollowTheirFlagsOnCaptionedFrames) {
  FormDefinition definition;
  definition.windowStyle = 0;
  definition.maximizeBox = true;
  EXPECT_EQ(opaqueWindowStyles(flagsFromDefinition(definition), false).style,
            style::kClipChildren | style::kCaption | style::kMaximizeBox);
}

TEST(FormLayout, WindowTypeStartStateAndVisibility) {
  FormDefinition definition;
  definition.windowStyle = 1;
  definition.formType = 2;  // shaped: a bare popup whatever the frame
  definition.initialState = 1;
  definition.visible = true;
  // The flags are a snapshot of the definition, so they must be built again after each change to
  // it, as is done below for the second window type.
  std::uint32_t flags = flagsFromDefinition(definition);
  EXPECT_EQ(opaqueWindowStyles(flags, false).style,
            style::kPopup | style::kClipChildren | style::kMinimize | style::kVisible);

  definition.formType = 1;  // alpha window: layered
  definition.initialState = 2;
  definition.visible = false;
  flags = flagsFromDefinition(definition);
  const WindowStyles styles = opaqueWindowStyles(flags, false);
  EXPECT_EQ(styles.exStyle, style::kExLayered);
  EXPECT_TRUE(styles.style & style::kMaximize);
  EXPECT_FALSE(styles.style & style::kVisible);
  EXPECT_TRUE(flags & formflag::kStartMaximized);
}

// Keeping the aspect counts only together with scaling. For the loader's text, the fixed-size flag
// overrides scaling.
TEST(FormLayout, ScaleTexts) {
  EXPECT_EQ(std::u16string(scaleText(0)), u"NoScale");
  EXPECT_EQ(std::u16string(scaleText(formflag::kKeepAspect)), u"NoScale");
  EXPECT_EQ(std::u16string(scaleText(formflag::kScaled)), u"ExactFit");
  EXPECT_EQ(std::u16string(scaleText(formflag::kScaled | formflag::kKeepAspect)), u"ShowAll");
  EXPECT_EQ(std::u16string(loaderScaleText(formflag::kScaled | formflag::kFixedSizePlayer)),
            u"NoScale");
  EXPECT_EQ(std::u16string(loaderScaleText(formflag::kScaled)), u"ExactFit");
}

}  // namespace
}  // namespace orv::layout
