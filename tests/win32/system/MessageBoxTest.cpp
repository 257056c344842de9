/*
 * Opens real message boxes through SystemHelper::messageBox and answers them from inside the call.
 * That call blocks in the box's modal loop, so a CBT hook on the same thread sees the activation,
 * records the box and runs the next queued action, which normally posts a button press for the
 * loop to handle. The hook and the tests share their records through globals that the fixture
 * clears, and a timer cancels a box left open. Actions must be queued before the call, in the
 * order in which the boxes will open.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "util/system/SystemHelper.h"
#include "util/text/Utf8.h"
#include "util/text/WideCast.h"

// Real message boxes under Wine. A CBT hook of the test watches every box the
// thread activates, records what it shows and presses one of its buttons.

namespace orv {
namespace {

constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 0x0440;  // the static control that shows the icon
constexpr UINT kWatchdogMilliseconds = 10000;

// A copy taken at activation, because the box and its controls are gone when messageBox returns.
// The icon stays null if the box shows none.
struct SeenBox {
  std::u16string text;
  std::u16string caption;
  HICON icon = nullptr;
  std::vector<std::u16string> buttons;
};

using BoxAction = std::function<void(HWND box)>;

// Global because the hook procedure gets no user pointer.
std::vector<SeenBox> seenBoxes;
// Taken from the front, one for each new box; an empty queue means that OK is pressed.
std::deque<BoxAction> pendingActions;
std::set<HWND> openBoxes;

// Wine also reports other programs' activations to the hook: only boxes of
// this thread count.
bool isMessageBox(HWND window) {
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return false;
  wchar_t name[16] = {};
  // "#32770" is the system's window class for dialogs. A longer class name is cut to 15 characters
  // and still cannot match.
  return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

std::u16string windowText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return text::fromWide(buffer);
}

std::vector<HWND> visibleButtons(HWND box) {
  std::vector<HWND> buttons;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    // The button's own style bit is read, since IsWindowVisible would also be false while the box
    // around it is still hidden.
    if (lstrcmpiW(name, L"Button") == 0 && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) {
      buttons.push_back(child);
    }
  }
  return buttons;
}

SeenBox describe(HWND box) {
  SeenBox seen;
  wchar_t buffer[512] = {};
  GetDlgItemTextW(box, kBoxTextId, buffer, 512);
  seen.text = text::fromWide(buffer);
  seen.caption = windowText(box);
  HWND icon = GetDlgItem(box, kBoxIconId);
  if (icon && (GetWindowLongW(icon, GWL_STYLE) & WS_VISIBLE)) {
    // The static control returns the handle it shows, which can be compared with the shared handle
    // from LoadIconW.
    seen.icon = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
  }
  for (HWND button : visibleButtons(box)) seen.buttons.push_back(windowText(button));
  return seen;
}

// The label must match exactly, ampersand included, as in "&Abort". The command is posted, not
// sent, so the hook returns before the box starts to close.
void pressButton(HWND box, const std::u16string& label) {
  for (HWND button : visibleButtons(box)) {
    if (windowText(button) == label) {
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
      return;
    }
  }
  ADD_FAILURE() << "no button labelled " << text::utf16ToUtf8(label) << " in the box "
                 << text::utf16ToUtf8(windowText(box));
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

BoxAction press(std::u16string label) {
  return [label](HWND box) { pressButton(box, label); };
}

LRESULT CALLBACK watchBoxes(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && isMessageBox(window) && openBoxes.insert(window).second) {
    // Only the first activation of a box counts: an outer box is activated
    // again when an inner one closes.
    seenBoxes.push_back(describe(window));
    // The action is copied before pop_front, which destroys the queued one.
    BoxAction action = pendingActions.empty() ? BoxAction(press(u"OK")) : pendingActions.front();
    if (!pendingActions.empty()) pendingActions.pop_front();
    action(window);
  } else if (code == HCBT_DESTROYWND) {
    // Windows may reuse a handle, so a destroyed box is forgotten and a later one with the same
    // handle counts as new.
    openBoxes.erase(window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK closeBox(HWND window, LPARAM) {
  if (isMessageBox(window)) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// Ends a box the hook failed to answer, so a fault fails the test instead
// of hanging it.
void CALLBACK watchdog(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "a message box was left open";
  EnumThreadWindows(GetCurrentThreadId(), closeBox, 0);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seenBoxes.clear();
    pendingActions.clear();
    openBoxes.clear();
    hook_ = SetWindowsHookExW(WH_CBT, watchBoxes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook_, nullptr);
    // A timer without a window is dispatched by whichever loop the thread is running, so it also
    // fires inside a box's modal loop.
    watchdog_ = SetTimer(nullptr, 0, kWatchdogMilliseconds, watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog_);
    UnhookWindowsHookEx(hook_);
  }

  static HICON systemIcon(LPCWSTR id) { return LoadIconW(nullptr, id); }

  HHOOK hook_ = nullptr;
  UINT_PTR watchdog_ = 0;
};

struct BoxCase {
  std::uint32_t typeCode;
  LPCWSTR icon;  // null: no icon shown
  std::vector<std::u16string> buttons;
  std::u16string pressed;
  int expected;
};

TEST_F(MessageBoxTest, ShowsIconAndButtonsOfTheTypeCodeAndMapsTheAnswer) {
  const BoxCase cases[] = {
      {0x108, IDI_EXCLAMATION, {u"OK"}, u"OK", box::kOk},
      {0x204, IDI_INFORMATION, {u"OK", u"Cancel"}, u"Cancel", box::kCancel},
      {0x204, IDI_INFORMATION, {u"OK", u"Cancel"}, u"OK", box::kOk},
      {0x2001, IDI_QUESTION, {u"&Abort", u"&Ignore"}, u"&Abort", box::kAbort},
      {0x2001, IDI_QUESTION, {u"&Abort", u"&Ignore"}, u"&Ignore", box::kIgnore},
      {0x300, nullptr, {u"OK"}, u"OK", box::kOk},
      {0x402, IDI_HAND, {u"&Retry", u"Cancel"}, u"&Retry", box::kRetry},
      {0x803, nullptr, {u"&Yes", u"&No"}, u"&No", box::kNo},
      {0x1000, nullptr, {u"&Yes", u"&No", u"Cancel"}, u"&Yes", box::kYes},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type code 0x" << std::hex << c.typeCode);
    seenBoxes.clear();
    pendingActions.push_back(press(c.pressed));

    int result = SystemHelper::instance().messageBox(u"Something happened", u"orv test",
                                                     c.typeCode);

    EXPECT_EQ(result, c.expected);
    // Asserted, because the lines below index the first record.
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].text, u"Something happened");
    EXPECT_EQ(seenBoxes[0].caption, u"orv test");
    EXPECT_EQ(seenBoxes[0].icon, c.icon ? systemIcon(c.icon) : nullptr);
    EXPECT_THAT(seenBoxes[0].buttons, ::testing::UnorderedElementsAreArray(c.buttons));
  }
}

int innerResult = 0;

// Runs from the outer box's message loop, as a bridge request arriving while
// the box is open would.
void CALLBACK openInnerBox(HWND outer, UINT, UINT_PTR id, DWORD) {
  // Stopped before the inner box opens, whose own loop would otherwise dispatch this 10 ms timer
  // again and open further boxes.
  KillTimer(outer, id);
  innerResult = SystemHelper::instance().messageBox(u"inner", u"inner", 0x200);
  pressButton(outer, u"&Ignore");
}

TEST_F(MessageBoxTest, RelabelsOnlyTheAbortIgnoreBoxNotOneOpenedFromItsLoop) {
  innerResult = 0;
  // The outer box's action only starts a timer, so the hook returns and the outer loop gets to
  // run. The second action is then left for the inner box.
  pendingActions.push_back([](HWND outer) { SetTimer(outer, 1, 10, openInnerBox); });
  pendingActions.push_back(press(u"Cancel"));

  int outerResult = SystemHelper::instance().messageBox(u"outer", u"outer", 0x2000);

  EXPECT_EQ(outerResult, box::kIgnore);
  EXPECT_EQ(innerResult, box::kCancel);
  ASSERT_EQ(seenBoxes.size(), 2u);
  EXPECT_THAT(seenBoxes[0].buttons, ::testing::UnorderedElementsAre(u"&Abort", u"&Ignore"));
  EXPECT_THAT(seenBoxes[1].buttons, ::testing::UnorderedElementsAre(u"OK", u"Cancel"));

  // And the hook is gone once the box is closed.
  seenBoxes.clear();
  pendingActions.push_back(press(u"OK"));
  EXPECT_EQ(SystemHelper::instance().messageBox(u"after", u"after", 0x200), box::kOk);
  ASSERT_EQ(seenBoxes.size(), 1u);
  EXPECT_THAT(seenBoxes[0].buttons, ::testing::UnorderedElementsAre(u"OK", u"Cancel"));
}

}  // namespace
}  // namespace orv
