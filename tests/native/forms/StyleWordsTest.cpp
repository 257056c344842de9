/*
 * Checks the words that scripts use for window frames and drag behaviour. restyleFrame rewrites
 * the border bits of an existing frame, secondaryStyle picks the frame number for a new form, and
 * dragMode gives a number. Matching is exact, including case.
 */
#include <gtest/gtest.h>

#include "forms/StyleWords.h"
#include "forms/WindowStyleBits.h"

namespace orv::words {
namespace {

using namespace style;

TEST(StyleWords, RestyleTable) {
  // Starts with a thick frame and the tool window bit set, so a row shows what its word removes as
  // well as what it adds. Visibility must survive, and "Standard" changes nothing.
  const FrameBits captioned{kCaption | kThickFrame | kVisible, kExToolWindow};
  struct Case {
    const char16_t* word;
    FrameBits expected;
  };
  const Case cases[] = {
      {u"standard", {kCaption | kVisible, 0}},
      {u"sizeablestandard", {kCaption | kThickFrame | kVisible, 0}},
      {u"tool", {kCaption | kVisible, kExToolWindow}},
      {u"sizeabletool", {kCaption | kThickFrame | kVisible, kExToolWindow}},
      {u"dialog", {kCaption | kVisible, 0}},
      // The caption's dialog-frame half stays: a dialog frame without border.
      {u"noborder", {kDialogFrame | kVisible, 0}},
      {u"Standard", captioned},
      {u"", captioned},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const FrameBits result = restyleFrame(cases[index].word, captioned);
    EXPECT_EQ(result.style, cases[index].expected.style) << "row " << index;
    EXPECT_EQ(result.exStyle, cases[index].expected.exStyle) << "row " << index;
  }
  // Bits outside the frame, here the popup bit, are kept while the border bits are added.
  EXPECT_EQ(restyleFrame(u"dialog", {kPopup, 0}).style, kPopup | kBorder | kDialogFrame);
}

TEST(StyleWords, SecondaryFormWords) {
  EXPECT_EQ(secondaryStyle(u"standard")->windowStyle, 0);
  EXPECT_EQ(secondaryStyle(u"noborder")->windowStyle, 5);
  EXPECT_EQ(secondaryStyle(u"sizeabletool")->windowStyle, 3);
  // Transparency is a separate flag, and the frame number stays 0.
  EXPECT_TRUE(secondaryStyle(u"transparent")->transparent);
  EXPECT_EQ(secondaryStyle(u"transparent")->windowStyle, 0);
  EXPECT_FALSE(secondaryStyle(u"round").has_value());
}

TEST(StyleWords, DragModes) {
  EXPECT_EQ(dragMode(u"send"), 0);
  EXPECT_EQ(dragMode(u"drag"), 1);
  EXPECT_EQ(dragMode(u"ignore"), 2);
  EXPECT_FALSE(dragMode(u"Drag").has_value());
}

}  // namespace
}  // namespace orv::words
