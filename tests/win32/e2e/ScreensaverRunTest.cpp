#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/win32/e2e/ExampleRun.h"

// The screensaver example (examples/screensaver) as the system starts it:
// "/s" runs it over the whole screen until its movie's exit rule is met.
namespace orv::e2e {
namespace {

using ::testing::HasSubstr;

TEST(ScreensaverExampleRun, CoversTheScreenAndAKeyPressEndsIt) {
  TraceFile trace;
  TempFolder folder;
  RuntimeProcess run(packExample(ORV_EXAMPLE_SCREENSAVER, folder.path()), folder.path(), L"/s");
  ASSERT_TRUE(run.started);
  HWND form = waitForForm(run, L"orv screensaver");
  ASSERT_NE(form, nullptr);
  EXPECT_THAT(trace.waitFor({"screensaver: running", "Screensaver.keyPressExits"}),
              HasSubstr("orv.Application.Screensaver.keyPressExits"));
  RECT frame{};
  GetWindowRect(form, &frame);
  EXPECT_EQ(frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(frame.bottom - frame.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(WaitForSingleObject(run.process.hProcess, 500), WAIT_TIMEOUT) << "it keeps running";

  // The movie asked for key presses to end it (by default they do not).
  HWND player = playerIn(form);
  ASSERT_NE(player, nullptr);
  PostMessageW(player, WM_KEYDOWN, 'A', 1);
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_TRUE(run.privateFolders().empty());
}

}  // namespace
}  // namespace orv::e2e
