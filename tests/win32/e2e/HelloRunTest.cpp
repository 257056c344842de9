#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "tests/win32/e2e/ExampleRun.h"

// The hello example (examples/hello) run as its user meets it: the buttons
// clicked, the form resized, files dropped onto it, and the exit code that
// its exit button asks for.
namespace orv::e2e {
namespace {

using ::testing::HasSubstr;

// Where the buttons are: the main movie's in its 400 × 300 stage, the
// second form's in its 240 × 160 stage.
constexpr POINT kOpenButton{75, 174};
constexpr POINT kExitButton{200, 174};
constexpr POINT kSecondFormsCloseButton{71, 124};

std::string narrow(const std::wstring& text) {
  std::string result;
  for (wchar_t unit : text) result.push_back(static_cast<char>(unit));
  return result;
}

// Drops files onto a window of another process the way the shell does:
// a DROPFILES block in that process's memory, announced with WM_DROPFILES.
bool dropFiles(const RuntimeProcess& run, HWND window, const std::wstring& nullSeparatedPaths) {
  std::vector<char> block(sizeof(DROPFILES) + (nullSeparatedPaths.size() + 2) * sizeof(wchar_t));
  auto* header = reinterpret_cast<DROPFILES*>(block.data());
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(block.data() + sizeof(DROPFILES), nullSeparatedPaths.data(),
              nullSeparatedPaths.size() * sizeof(wchar_t));
  void* remote = VirtualAllocEx(run.process.hProcess, nullptr, block.size(),
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return false;
  if (!WriteProcessMemory(run.process.hProcess, remote, block.data(), block.size(), nullptr))
    return false;
  return PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) != 0;
}

SIZE clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

TEST(HelloRun, AUserOpensAFormResizesDropsFilesAndExitsWithTheButtonsCode) {
  TraceFile trace;
  TempFolder folder;
  const fs::path app = packExample(ORV_EXAMPLE_HELLO, folder.path());
  RuntimeProcess run(app, folder.path());
  ASSERT_TRUE(run.started);
  HWND form = waitForForm(run, L"Hello orv");
  ASSERT_NE(form, nullptr);
  HWND player = playerIn(form);
  ASSERT_NE(player, nullptr);

  // The movie reads the program's folder, builds its menu and counts the
  // ticks of its timer.
  std::string traced = trace.waitFor({"hello: ready", "hello: timer 3\n"});
  EXPECT_THAT(traced, HasSubstr("hello: path " + narrow(app.parent_path().wstring()) + "\\\n"));
  EXPECT_THAT(traced, HasSubstr("hello: timer 1\nhello: timer 2\n"));
  EXPECT_THAT(traced, HasSubstr("orv.Menu.Main.addItem"));
  EXPECT_NE(GetMenu(form), nullptr) << "the UI library gave the form its menu bar";
  const SIZE original = clientSize(form);
  EXPECT_EQ(original.cx, 400);
  EXPECT_EQ(original.cy, 300);

  // A second form opens at run time from the button, and closes itself
  // with its own.
  clickAt(player, kOpenButton.x, kOpenButton.y);
  traced = trace.waitFor({"hello: opened second1 true", "second: ready"});
  EXPECT_THAT(traced, HasSubstr("hello: opened second1 true"));
  ASSERT_TRUE(serveUntil([&] { return windowsOf(run, L"ORVVORN3WINDOW").size() == 2; }));
  HWND second = nullptr;
  for (HWND window : windowsOf(run, L"ORVVORN3WINDOW")) {
    if (window != form) second = window;
  }
  clickAt(playerIn(second), kSecondFormsCloseButton.x, kSecondFormsCloseButton.y);
  EXPECT_THAT(trace.waitFor({"second: closing"}), HasSubstr("second: closing"));
  EXPECT_TRUE(serveUntil([&] { return !IsWindow(second); }));
  EXPECT_EQ(windowsOf(run, L"ORVVORN3WINDOW"), std::vector<HWND>{form});

  // Files dropped onto the form reach the movie joined by "|".
  ASSERT_TRUE(dropFiles(run, form, std::wstring(L"C:\\drop\\one.txt\0C:\\drop\\two.txt\0", 32)));
  EXPECT_THAT(trace.waitFor({"hello: dropped"}),
              HasSubstr("hello: dropped C:\\drop\\one.txt|C:\\drop\\two.txt\n"));

  // A resize reaches the movie with the new inside size.
  RECT frame{};
  GetWindowRect(form, &frame);
  SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top + 80,
               SWP_NOMOVE | SWP_NOZORDER);
  const SIZE grown = clientSize(form);
  const std::string resized = "hello: resized main " + std::to_string(grown.cx) + "x" +
                              std::to_string(grown.cy) + "\n";
  EXPECT_EQ(grown.cx, original.cx + 120);
  EXPECT_THAT(trace.waitFor({resized}), HasSubstr(resized));
  SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);

  // The exit button ends the program with its code, and the run leaves
  // nothing behind.
  clickAt(player, kExitButton.x, kExitButton.y);
  EXPECT_EQ(run.exitCode(), 3);
  EXPECT_TRUE(run.privateFolders().empty());
  EXPECT_THAT(trace.text(), HasSubstr("hello: exit 3"));
}

}  // namespace
}  // namespace orv::e2e
