/*
 * Drives real form windows with Windows messages and checks what the movie is told and what
 * becomes of the window. The fixture opens a main form, and a secondary one where needed, then
 * clears the recorded requests so that only calls caused by the test are seen. Messages are mostly
 * sent rather than posted, so their handling is finished when SendMessageW returns and the results
 * can be checked at once without pumping. Handler calls are read from TestApplication, mouse
 * messages that got through from the player host.
 */
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "TestApplication.h"
#include "bridge/ModuleRegistry.h"

namespace orv::test {
namespace {

// Keeps order and repeats, so a test can compare an exact sequence of the events it cares about
// while other calls come and go.
std::vector<std::string> only(const std::vector<std::string>& calls,
                              const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& call : calls)
    if (std::find(names.begin(), names.end(), call) != names.end()) kept.push_back(call);
  return kept;
}

bool contains(const std::vector<std::string>& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// The definitions are moved into members because open takes them by reference, and this way they
// outlast the helper that opened the form. There is one slot for each helper, so calling the same
// helper twice in a test overwrites the first definition.
class WindowProc : public ::testing::Test {
 protected:
  Form& openMain(FormDefinition definition = plainDefinition()) {
    definition_ = std::move(definition);
    Form* form = app.open(definition_);
    EXPECT_NE(form, nullptr);
    // Drops the requests made while the form was created.
    app.host.requests.clear();
    return *form;
  }
  // Call it after openMain: ids are given out in order, and the form with id 0 is the main one. It
  // also clears whatever the main form has recorded so far.
  Form& openSecondary(FormDefinition definition = plainDefinition()) {
    secondDefinition_ = std::move(definition);
    secondDefinition_.name = u"second";
    Form* form = app.open(secondDefinition_);
    EXPECT_NE(form, nullptr);
    app.host.requests.clear();
    return *form;
  }

  TestApplication app;

 private:
  FormDefinition definition_;
  FormDefinition secondDefinition_;
};

// Maximising and restoring each raise their own event twice, followed by one resize event.
// Minimising is passed to the application by form id, which is why the check looks at minimizedIds
// and not at the window.
TEST_F(WindowProc, MaximiseAndRestoreRaiseTheirEventsInOrder) {
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 1;
  definition.maximizeBox = true;
  Form& form = openMain(definition);
  const std::vector<std::string> sizeEvents = {"onFormMaximize", "onFormRestore", "onFormResize"};

  SendMessageW(windowOf(form), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(only(app.handlerCalls(), sizeEvents),
            (std::vector<std::string>{"onFormMaximize", "onFormMaximize", "onFormResize"}));
  // The second event carries the maximised sizes.
  const std::vector<std::string> maximised = app.handlerArguments("onFormMaximize");
  ASSERT_EQ(maximised.size(), 2u);
  EXPECT_NE(maximised[0], maximised[1]);

  // Without this the maximise events would still be in the list compared below.
  app.host.requests.clear();
  SendMessageW(windowOf(form), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(only(app.handlerCalls(), sizeEvents),
            (std::vector<std::string>{"onFormRestore", "onFormRestore", "onFormResize"}));
  EXPECT_TRUE(contains(app.handlerCalls(), "onAppRestore"));

  SendMessageW(windowOf(form), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(app.minimizedIds, std::vector<std::int32_t>{0});
}

// The first two limits are the maximum sizes and the last two the minimum ones. A move to 500 by
// 300 therefore ends at 400 by 300.
TEST_F(WindowProc, SizeLimitsCorrectTheSizeBeforeAnythingElse) {
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 5;
  Form& form = openMain(definition);
  form.setSizeLimits(u"400", u"400", u"200", u"200");
  MoveWindow(windowOf(form), 10, 10, 500, 300, TRUE);
  EXPECT_EQ(form.getWidth(), 400);
  EXPECT_EQ(form.getHeight(), 300);
  const std::vector<std::string> resizes = app.handlerArguments("onFormResize");
  ASSERT_FALSE(resizes.empty());
  // No resize event may mention 500, not even a passing one: the movie must only hear of sizes
  // after the correction.
  for (const std::string& sizes : resizes) EXPECT_EQ(sizes.find("500"), std::string::npos);
  EXPECT_EQ(resizes.back(), "form!}}v{}!400!}}v{}!300!}}v{}!400!}}v{}!300");
  // The player window has to follow the corrected width, not the one asked for.
  RECT player;
  GetClientRect(playerOf(form), &player);
  EXPECT_EQ(player.right, 400);

  // The same limits are also given to Windows when it asks for the tracking sizes, which bounds
  // resizing by the user.
  MINMAXINFO info = {};
  SendMessageW(windowOf(form), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 400);
}

TEST_F(WindowProc, EdgeHitsFollowTheWorkArea) {
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 5;
  Form& form = openMain(definition);
  // The work area leaves out the taskbar, so its corner need not be at 0, 0 and the positions are
  // worked out from it.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const std::vector<std::string> hits = {"onLeftHit", "onTopHit", "onRightHit", "onBottomHit"};

  MoveWindow(windowOf(form), work.left, work.top, 100, 100, TRUE);
  EXPECT_EQ(only(app.handlerCalls(), hits), (std::vector<std::string>{"onLeftHit", "onTopHit"}));

  app.host.requests.clear();
  MoveWindow(windowOf(form), work.left + 50, work.top + 50, 100, 100, TRUE);
  EXPECT_TRUE(only(app.handlerCalls(), hits).empty());

  // The move before raised no hits, so the list needs no clearing here. A window filling the work
  // area touches all four edges, and the horizontal pair is reported before the vertical one.
  MoveWindow(windowOf(form), work.left, work.top, work.right - work.left, work.bottom - work.top,
             TRUE);
  EXPECT_EQ(only(app.handlerCalls(), hits),
            (std::vector<std::string>{"onLeftHit", "onRightHit", "onTopHit", "onBottomHit"}));
}

// Builds the memory block that WM_DROPFILES carries: a DROPFILES header, then the names, each
// ended by a null, with one more null after the last. The caller puts a null after each name; the
// extra character counted here copies the string's own terminator as the closing one. By the
// shell's contract the receiver releases the block with DragFinish.
HDROP makeDrop(const std::u16string& files) {
  const std::size_t bytes = (files.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), files.c_str(), bytes);
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(WindowProc, DroppedFilesReachTheMovieJoined) {
  Form& form = openMain();
  // Joined from pieces because a string built from a single literal would stop at the first null
  // inside it.
  const std::u16string files = std::u16string(u"C:\\a.txt") + u'\0' + u"D:\\b.txt" + u'\0';
  SendMessageW(windowOf(form), WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(files)), 0);
  EXPECT_EQ(app.handlerArguments("onDragDrop"), std::vector<std::string>{"C:\\a.txt|D:\\b.txt"});
  const std::vector<std::string> dispatched =
      app.host.requestsWith("orv.__dispatchEvent!}}v{}!DragDrop");
  ASSERT_EQ(dispatched.size(), 1u);
  // The dispatched event carries the names as a quoted list with each backslash doubled, while the
  // handler call above gets them plain and joined by a bar.
  EXPECT_NE(dispatched[0].find("files<{v}>[\"C:\\\\a.txt\",\"D:\\\\b.txt\"]"), std::string::npos)
      << dispatched[0];
}

// Escape is sent once to a player window and once to a form's own window, as either may have the
// focus. The secondary form is only hidden and leaves the main form running; on the main form it
// ends the run.
TEST_F(WindowProc, EscapeHidesASecondaryFormAndFinishesTheMainForm) {
  Form& main = openMain();
  Form& second = openSecondary();
  SendMessageW(playerOf(second), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(windowOf(second)));
  EXPECT_FALSE(main.isFinished());

  SendMessageW(windowOf(main), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(main.isFinished());
  EXPECT_FALSE(IsWindowVisible(windowOf(main)));
}

// Without an exit handler, Alt+F4 closes the secondary form for good: its windows are gone and id
// 1 leaves the registry. Once the main form has an exit handler, Alt+F4 only raises onAppExit, and
// WM_CLOSE raises onFormClose after it; in both cases the form is not finished and the movie
// decides.
TEST_F(WindowProc, AltF4ClosesUnlessTheMovieHandlesExits) {
  Form& main = openMain();
  Form& second = openSecondary();
  EXPECT_EQ(SendMessageW(windowOf(second), WM_SYSKEYDOWN, VK_F4, 0), 0);
  EXPECT_EQ(second.getWindow(), nullptr) << "a closed secondary form has no windows";
  EXPECT_EQ(app.registryOfForms.formById(1), nullptr);

  main.enableExitHandler();
  app.host.requests.clear();
  SendMessageW(playerOf(main), WM_SYSKEYDOWN, VK_F4, 0);
  EXPECT_EQ(app.handlerCalls(), std::vector<std::string>{"onAppExit"});
  EXPECT_FALSE(main.isFinished());
  EXPECT_TRUE(IsWindowVisible(windowOf(main)));

  app.host.requests.clear();
  SendMessageW(windowOf(main), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.handlerCalls(), (std::vector<std::string>{"onAppExit", "onFormClose"}));
  EXPECT_FALSE(main.isFinished());
}

TEST_F(WindowProc, AltF4DoesNothingWhenNotAllowed) {
  FormDefinition definition = plainDefinition();
  definition.altF4 = false;
  Form& main = openMain(definition);
  SendMessageW(windowOf(main), WM_SYSKEYDOWN, VK_F4, 0);
  EXPECT_FALSE(main.isFinished());
  EXPECT_TRUE(IsWindowVisible(windowOf(main)));
}

// An exit handler on a secondary form keeps it open too, but onAppExit is not raised for it. The
// main form is opened only so that this one is secondary.
TEST_F(WindowProc, CloseOfASecondaryFormWithExitHandlerRaisesOnlyFormClose) {
  openMain();
  Form& second = openSecondary();
  second.enableExitHandler();
  SendMessageW(windowOf(second), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.handlerCalls(), std::vector<std::string>{"onFormClose"});
  EXPECT_TRUE(IsWindowVisible(windowOf(second)));
}

// A message missing from playerMessages was stopped before the player's own procedure. The ignored
// middle button loses both press and release, the sent left button keeps both.
TEST_F(WindowProc, ButtonModes) {
  FormDefinition definition = plainDefinition();
  definition.leftButtonMode = Form::kSendButton;
  definition.rightButtonMode = Form::kIgnoreButton;
  definition.middleButtonMode = Form::kIgnoreButton;
  Form& form = openMain(definition);
  HWND player = playerOf(form);
  SendMessageW(player, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  SendMessageW(player, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(player, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5));
  SendMessageW(player, WM_MBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // An ignored right button still lets its release reach the movie.
  EXPECT_EQ(app.host.playerMessages,
            (std::vector<std::string>{"WM_RBUTTONUP", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
}

TEST_F(WindowProc, DraggingWithTheLeftButtonMovesTheForm) {
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 5;
  definition.leftButtonMode = Form::kDragWithButton;
  Form& form = openMain(definition);
  HWND player = playerOf(form);
  form.enableDrag();
  SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(player, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
  // The mouse went from 10, 10 to 30, 25, so the form moves by 20 and 15 from its start at 50, 60.
  EXPECT_EQ(form.getX(), 70);
  EXPECT_EQ(form.getY(), 75);
  EXPECT_EQ(form.getWidth(), 300);
  SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
  SendMessageW(player, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
  EXPECT_EQ(form.getX(), 70) << "the release ends the drag";
  EXPECT_TRUE(app.host.playerMessages.empty()) << "drag clicks do not reach the movie";
}

// Here the left button keeps its default mode, so the movie gets the press and the release while
// the form is dragged as well. The drag adds 5 and 2 to 50 and 60.
TEST_F(WindowProc, DragWithASentButtonKeepsTheMouseUntilTheRelease) {
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 5;
  Form& form = openMain(definition);
  HWND player = playerOf(form);
  form.enableDrag();
  SendMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(GetCapture(), player) << "the moves and the release come back to the player";
  SendMessageW(player, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 12));
  EXPECT_EQ(form.getX(), 55);
  EXPECT_EQ(form.getY(), 62);
  SendMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(15, 12));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(app.host.playerMessages, (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
}

TEST_F(WindowProc, FlashCallsFromThePlayerAreAnswered) {
  Form& form = openMain();
  const std::u16string request =
      u"<invoke name=\"orv.initforms\" returntype=\"xml\"><arguments><string>0</string>"
      u"<string></string></arguments></invoke>";
  // The notification only points at the request text, which is enough because the message is
  // handled before SendMessageW returns. A result of 1 means the call was taken.
  PlayerHost::FlashCallNotification notification{
      playerOf(form), 0, PlayerHost::kFlashCallNotification, request.c_str()};
  EXPECT_EQ(SendMessageW(windowOf(form), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification)), 1);
  const std::vector<std::string> answers = app.host.requestsWith("setReturnValue");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].rfind("setReturnValue <string>", 0), 0u) << answers[0];
  EXPECT_NE(answers[0].find("form"), std::string::npos) << answers[0];

  // Another sender or another code is not a FlashCall.
  notification.window = windowOf(form);
  SendMessageW(windowOf(form), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
  notification.window = playerOf(form);
  notification.code = 5;
  SendMessageW(windowOf(form), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
  // Still one answer: both altered notifications were passed over.
  EXPECT_EQ(app.host.requestsWith("setReturnValue").size(), 1u);
}

// Destroying the windows of form 0 is enough to empty its place in the registry, although the Form
// object still exists.
TEST_F(WindowProc, MainFormDestructionShutsTheRegistryDown) {
  Form& form = openMain();
  ASSERT_NE(app.registryOfForms.formById(0), nullptr);
  form.destroyWindows();
  EXPECT_EQ(app.registryOfForms.formById(0), nullptr);
}

}  // namespace
}  // namespace orv::test
