#include <gtest/gtest.h>

#include "MainFormTest.h"
#include "TrayFixtures.h"
#include "app/TrayIcon.h"
#include "util/file/WholeFile.h"
#include "util/text/WideCast.h"

namespace orv::test {
namespace {

std::u16string repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

class Tray : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    app.trayIcon = &tray;
  }

  RecordingShell shell;
  TrayIcon tray{app, shell.function()};
};

TEST_F(Tray, RecordAndDefaultPicture) {
  ASSERT_TRUE(tray.addTrayIcon());
  const NOTIFYICONDATAW& record = shell.last().record;
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(record.cbSize, 936u);
  EXPECT_EQ(record.uID, 1u);
  EXPECT_EQ(record.uCallbackMessage, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(record.hWnd, window());
  EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON));
  EXPECT_NE(record.hIcon, nullptr) << "without icon 107 the system's application icon";
  EXPECT_FALSE(tray.addTrayIcon()) << "a loaded picture means the icon is there";
  EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(Tray, TooltipAndBalloonFieldsAreCutAndTerminated) {
  tray.setTrayTooltip(repeated(u't', 200));
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(shell.last().record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  EXPECT_EQ(std::wcslen(shell.last().record.szTip), 127u);

  tray.showBalloon(repeated(u'T', 100), repeated(u'x', 300), u"info", 5000, u"onBalloon");
  const NOTIFYICONDATAW& balloon = shell.last().record;
  EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
  EXPECT_EQ(std::wcslen(balloon.szInfoTitle), 63u);
  EXPECT_EQ(std::wcslen(balloon.szInfo), 255u);
  EXPECT_EQ(balloon.uTimeout, 5000u);

  const std::pair<const char16_t*, DWORD> types[] = {{u"info", NIIF_INFO},
                                                     {u"warning", NIIF_WARNING},
                                                     {u"error", NIIF_ERROR},
                                                     {u"Warning", NIIF_NONE},
                                                     {u"", NIIF_NONE}};
  for (const auto& [type, icon] : types) {
    tray.showBalloon(u"t", u"x", type, 1, u"f");
    EXPECT_EQ(shell.last().record.dwInfoFlags, icon) << narrow(type);
  }
}

TEST_F(Tray, CallbackMessagesOfTheMainWindow) {
  // A balloon click calls the function that the balloon named.
  tray.showBalloon(u"Done", u"Saved", u"info", 1000, u"onSaved");
  PostMessageW(window(), WM_USER + 1, 1, NIN_BALLOONUSERCLICK);
  pumpFor(30);
  EXPECT_EQ(app.handlerCalls(), (std::vector<std::string>{"onSaved"}));

  // A right click and the menu key open the tray menu at the cursor.
  main().addTrayMenuItem(u"Exit");
  for (const LPARAM opening : {LPARAM{WM_RBUTTONDOWN}, LPARAM{WM_CONTEXTMENU}}) {
    app.host.requests.clear();
    PostMessageW(window(), WM_USER + 1, 1, opening);
    PostMessageW(window(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(window(), WM_KEYDOWN, VK_RETURN, 0);
    pumpFor(80);
    EXPECT_EQ(app.host.requestsWith("TrayMenuClick_Exit").size(), 1u) << opening;
  }

  // Another icon id and a plain click do nothing; a double click restores.
  ShowWindow(window(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window()));
  PostMessageW(window(), WM_USER + 1, 2, WM_LBUTTONDBLCLK);
  PostMessageW(window(), WM_USER + 1, 1, WM_LBUTTONDOWN);
  pumpFor(30);
  EXPECT_TRUE(IsIconic(window()));
  PostMessageW(window(), WM_USER + 1, 1, WM_LBUTTONDBLCLK);
  pumpFor(30);
  EXPECT_FALSE(IsIconic(window()));
}

TEST_F(Tray, CustomPicturePassesThroughTheRunsFolder) {
  tray.setProjectPicture([] { return std::optional<Bytes>(oneByOneIcon()); });
  ASSERT_TRUE(tray.addCustomTrayIcon());
  EXPECT_NE(tray.picture(), nullptr);
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(shell.last().record.hIcon, tray.picture());
  EXPECT_EQ(GetFileAttributesW(text::wide(app.folder + u"\\orvi.i")), INVALID_FILE_ATTRIBUTES);

  // A second call changes the icon that is there instead of adding another.
  ASSERT_TRUE(tray.addCustomTrayIcon());
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));

  // An icon file that does not load leaves the icon without a picture.
  tray.setTrayIconFile(app.folder + u"\\missing.ico");
  EXPECT_EQ(shell.last().record.hIcon, nullptr);
}

LRESULT CALLBACK confirmBox(int code, WPARAM wParam, LPARAM lParam);
std::wstring boxText;
std::wstring boxCaption;
HHOOK boxHook = nullptr;

LRESULT CALLBACK confirmBox(int code, WPARAM wParam, LPARAM lParam) {
  wchar_t className[16] = {};
  if (code == HCBT_ACTIVATE && GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16) &&
      std::wstring(className) == L"#32770") {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t text[128] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 127);
    boxText = text;
    GetWindowTextW(box, text, 127);
    boxCaption = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

TEST_F(Tray, MinimisingIntoTheTray) {
  EXPECT_FALSE(tray.minimizeMainFormToTray()) << "only with the tray flag";
  tray.setMinimizeToTray(true);
  ASSERT_TRUE(tray.minimizeMainFormToTray());
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_ADD));
  EXPECT_FALSE(IsWindowVisible(window()));
  ASSERT_TRUE(tray.minimizeMainFormToTray());
  EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));

  // Refused by the shell: a message box, and the form stays where it is.
  ShowWindow(window(), SW_RESTORE);
  tray.removeTrayIcon();
  shell.accepts = false;
  boxHook = SetWindowsHookExW(WH_CBT, confirmBox, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(tray.minimizeMainFormToTray());
  UnhookWindowsHookEx(boxHook);
  EXPECT_EQ(boxText, L"Unable to Set Tray Icon");
  EXPECT_EQ(boxCaption, L"ERROR");
  EXPECT_TRUE(IsWindowVisible(window()));
  EXPECT_FALSE(IsIconic(window()));
}

}  // namespace
}  // namespace orv::test
