#include <gtest/gtest.h>

#include "app/DisplayModeList.h"

namespace orv {
namespace {

using Mode = DisplayModeList::Mode;

TEST(DisplayModeList, KeepsUsableModesOncePerSizeAndRate) {
  DisplayModeList list;
  const Mode offered[] = {
      {640, 480, 16, 60},  {640, 480, 32, 60},  // the 32-bit mode raises the entry
      {800, 600, 32, 60},  {800, 600, 16, 60},  // a 16-bit mode never lowers it
      {800, 600, 32, 75},                       // another rate is another entry
      {639, 480, 32, 60},  {640, 479, 32, 60}, {1024, 768, 8, 60},  // too small or too few bits
      {1024, 768, 24, 60}, {1024, 768, 32, 60},  // only 16 is raised; 24 stays
  };
  for (const Mode& mode : offered) list.acceptMode(mode);
  const std::vector<Mode> expected = {
      {640, 480, 32, 60}, {800, 600, 32, 60}, {800, 600, 32, 75}, {1024, 768, 24, 60}};
  EXPECT_EQ(list.modes(), expected);
}

TEST(DisplayModeList, AttachesToThePrimaryScreen) {
  DisplayModeList list;
  ASSERT_TRUE(list.attach(nullptr));
  EXPECT_FALSE(list.modes().empty());
  list.release();
  EXPECT_TRUE(list.modes().empty());
}

}  // namespace
}  // namespace orv
