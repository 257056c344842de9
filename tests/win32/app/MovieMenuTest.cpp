#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/app/RuntimeRun.h"

// A compiled movie builds its menus through the standard UI library of a
// packed project; the test chooses the items on the real window, the main
// menu's in each event mode, and reads back what the movie traced. The runtime's menus live in
// another process, so the item is reached by its command id (the form's
// counter numbers items from 0 in the order they were added) or by the keys
// a user presses.
namespace orv {
namespace {

using namespace runtime_test;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr WPARAM kOpenFileId = 1;  // "New" is item 0

// The part of the trace from `from` up to `to` (or the end).
std::string between(const std::string& traced, const std::string& from, const std::string& to) {
  const std::size_t start = traced.find(from);
  if (start == std::string::npos) return std::string();
  const std::size_t end = traced.find(to, start);
  return traced.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Opens the menu bar with the keyboard and picks the second entry of its
// first menu: F10 selects "File", Down opens it on "New", Down, Enter.
void chooseOpenFileByKeys(HWND form) {
  PostMessageW(form, WM_SYSCOMMAND, SC_KEYMENU, 0);
  PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(form, WM_KEYDOWN, VK_RETURN, 0);
}

// A right click on the player opens the context menu; the tray icon's
// notification opens the tray menu. Either is tracked on the main form,
// where Down, Enter picks the first entry.
void chooseFirstContextEntry(HWND form) {
  HWND player = GetWindow(form, GW_CHILD);
  PostMessageW(player, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  PostMessageW(player, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
  PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(form, WM_KEYDOWN, VK_RETURN, 0);
}

void chooseFirstTrayEntry(HWND form) {
  constexpr UINT kTrayNotification = WM_USER + 1;
  PostMessageW(form, kTrayNotification, 1, WM_RBUTTONDOWN);
  PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(form, WM_KEYDOWN, VK_RETURN, 0);
}

TEST(MovieMenus, ClicksOfEachMenuReachTheMovieInEachMode) {
  TraceFile trace;
  Project project("", "", testing::readBytes(fs::path(ORV_APP_TEST_MOVIES) / "MenuClicks.swf"));
  RuntimeProcess run(project.packed(), project.folder());
  ASSERT_TRUE(run.started);
  HWND form = run.waitForWindow(L"ORVVORN3WINDOW");
  ASSERT_NE(form, nullptr);

  // Each step: the movie's "ready" line, then how the test clicks.
  struct Step {
    const char* name;
    void (*click)(HWND form);
  };
  const Step steps[] = {
      {"normal", [](HWND form) { PostMessageW(form, WM_COMMAND, kOpenFileId, 0); }},
      {"function", [](HWND form) { PostMessageW(form, WM_COMMAND, kOpenFileId, 0); }},
      {"variable", chooseOpenFileByKeys},
      {"frame", chooseOpenFileByKeys},
      {"context", chooseFirstContextEntry},
      {"tray", chooseFirstTrayEntry},
  };
  for (const Step& step : steps) {
    const std::string ready = std::string("ready ") + step.name;
    ASSERT_THAT(trace.waitFor({ready}), HasSubstr(ready)) << trace.text();
    if (&step == &steps[0]) {
      // Before the first click the movie renamed and sized its form object.
      wchar_t caption[32] = {};
      GetWindowTextW(form, caption, 32);
      EXPECT_EQ(std::wstring(caption), L"Menu test");
      RECT frame = {};
      GetWindowRect(form, &frame);
      EXPECT_EQ(frame.right - frame.left, 321);
    }
    step.click(form);
  }
  const std::string traced = trace.waitFor({"done\n"});
  EXPECT_EQ(run.exitCode(), 0) << traced;

  // Every mode raises the event first; the mode then adds its own action.
  const std::string event = "event MenuClick_Open_File___ from Menu.Main status true\n";
  const std::string handler = "handler onMenuClick_Open_File___ true\n";
  const std::string variable = "variable menu_Open_File___ true\n";
  const std::string frame = "frame Open_File___\n";

  EXPECT_THAT(traced, HasSubstr("form width 321\n"));

  // The clicks on the main menu, "&Open File..." in each mode.
  const std::string normal = between(traced, "ready normal", "ready function");
  EXPECT_THAT(normal, HasSubstr(event));
  for (const std::string& action : {handler, variable, frame}) {
    EXPECT_THAT(normal, Not(HasSubstr(action)));
  }
  struct Expected {
    const char* from;
    const char* to;
    std::string action;
    std::string event;
  };
  // The application menus: the context menu in the mode "variable", the
  // tray menu in the mode "function".
  const std::string contextEvent = "event ContextMenuClick_Zoom_In from Menu.Context status true\n";
  const std::string trayEvent = "event TrayMenuClick_Quit from Menu.Tray status true\n";
  const Expected actions[] = {
      {"ready function", "ready variable", handler, event},
      {"ready variable", "ready frame", variable, event},
      {"ready frame", "ready context", frame, event},
      {"ready context", "ready tray", "variable menu_Zoom_In true\n", contextEvent},
      {"ready tray", "done", "handler onTrayMenuClick_Quit true\n", trayEvent},
  };
  for (const Expected& expected : actions) {
    SCOPED_TRACE(expected.from);
    const std::string part = between(traced, expected.from, expected.to);
    const std::size_t eventAt = part.find(expected.event);
    const std::size_t actionAt = part.find(expected.action);
    ASSERT_NE(eventAt, std::string::npos) << part;
    ASSERT_NE(actionAt, std::string::npos) << part;
    EXPECT_LT(eventAt, actionAt);
    // Exactly one click per mode.
    EXPECT_EQ(part.find(expected.event, eventAt + 1), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace orv
