#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "tests/win32/app/RuntimeRun.h"

// The player's built-ins that reach the runtime around it: an unscaled
// stage following its form's size, and shared objects kept in the user's
// application-data folder between runs.
namespace orv {
namespace {

using namespace runtime_test;
using ::testing::HasSubstr;

TEST(StageRun, ResizingTheFormResizesAnUnscaledStage) {
  TraceFile trace;
  Project project("", "", testMovie("StageResize"));
  RuntimeProcess run(project.packed(), project.folder());
  ASSERT_TRUE(run.started);
  HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
  ASSERT_NE(form, nullptr);
  ASSERT_THAT(trace.waitFor({"stage noScale LT\n"}), HasSubstr("stage noScale LT\n"));
  SetWindowPos(form, nullptr, 0, 0, 420, 330, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND player = FindWindowExW(form, nullptr, L"ORVPLAYERWINDOW", nullptr);
  ASSERT_NE(player, nullptr);
  RECT client{};
  GetClientRect(player, &client);
  const std::string expected =
      "resize " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + "\n";
  EXPECT_THAT(trace.waitFor({expected}), HasSubstr(expected));
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(SharedObjectRun, ASecondRunReadsWhatTheFirstFlushed) {
  wchar_t appData[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
  Project project("", "", testMovie("SharedObjectStore"));
  const fs::path program = project.packed();
  // The runtime keeps one folder per program, named after it.
  const fs::path store = fs::path(appData) / program.stem() / "Shared Objects";
  std::error_code ignored;
  fs::remove_all(store, ignored);
  for (const char* line : {"run 1 flushed true\n", "run 2 flushed true\n"}) {
    TraceFile trace;
    RuntimeProcess run(program, project.folder());
    ASSERT_TRUE(run.started);
    EXPECT_THAT(trace.waitFor({line}), HasSubstr(line));
    EXPECT_TRUE(closeMainForm(run));
    EXPECT_EQ(run.exitCode(), 0);
  }
  // Every packed movie is placed by one fixed name, wherever it was played from.
  EXPECT_TRUE(fs::exists(store / "localhost" / "movie.swf" / "runs.sol"));
  fs::remove_all(store, ignored);
}

}  // namespace
}  // namespace orv
