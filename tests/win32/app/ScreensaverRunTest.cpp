#include <gtest/gtest.h>
#include <windows.h>

#include "tests/win32/app/RuntimeRun.h"

// A running screensaver and the pointer. The test moves the shared display's
// pointer, so it holds the screen instead of the private folders.
namespace orv {
namespace {

using namespace runtime_test;

TEST(ScreensaverRun, RunningScreensaverEndsWhenThePointerMoves) {
  Project project(R"(, "type": "screensaver")");
  RuntimeProcess run(project.packed(), project.folder());
  HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
  ASSERT_NE(form, nullptr);
  // The player window comes after the form's window.
  WaitForInputIdle(run.process.hProcess, kPatience);
  HWND player = nullptr;
  EXPECT_TRUE(serveUntil([&] { return (player = GetWindow(form, GW_CHILD)) != nullptr; }));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(WaitForSingleObject(run.process.hProcess, 300), WAIT_TIMEOUT) << "it keeps running";
  // The first movement records where the pointer is (the display may have
  // sent one already); a movement on both axes from there ends the run.
  for (const POINT at : {POINT{100, 100}, POINT{200, 220}, POINT{300, 340}}) {
    SetCursorPos(at.x, at.y);
    SendMessageTimeoutW(player, WM_MOUSEMOVE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
  }
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace
}  // namespace orv
