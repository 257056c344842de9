/*
 * Tests how forms fade in and out and how a modal form hands back its result. Forms are opened
 * through TestApplication and driven by pumping messages in the test's thread. The fades of form
 * type 1 are read back from the window's layered alpha, those of type 3 from the alpha requests
 * that reach the recording host.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"

namespace orv::test {
namespace {

BYTE layeredAlpha(HWND window) {
  // Stays 0 if the window has no layered attributes to report, since the call then fails.
  BYTE alpha = 0;
  GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
  return alpha;
}

FormDefinition alphaDefinition(int alpha, int interval, bool fadeIn, bool fadeOut) {
  FormDefinition definition = plainDefinition();
  definition.formType = 1;
  definition.alpha = alpha;
  definition.fadeInterval = interval;
  definition.fadeIn = fadeIn ? 1 : 0;
  definition.fadeOut = fadeOut ? 1 : 0;
  return definition;
}

TEST(Fade, FadeInReachesTheAlphaAndStops) {
  TestApplication app;
  FormDefinition definition = alphaDefinition(200, 10, true, false);
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  // Checked before messages are pumped, while the fade still has a way to go.
  EXPECT_LT(layeredAlpha(windowOf(*form)), 200);
  ASSERT_TRUE(pumpUntil([&] { return form->currentAlpha() == 200; }, 8000));
  EXPECT_EQ(layeredAlpha(windowOf(*form)), 200);
  // Ten more intervals, in which a fade that had not stopped would move the alpha on.
  pumpFor(100);
  EXPECT_EQ(form->currentAlpha(), 200);
  EXPECT_EQ(layeredAlpha(windowOf(*form)), 200);
}

TEST(Fade, ZeroIntervalCompletesAtOnce) {
  TestApplication app;
  FormDefinition definition = alphaDefinition(180, 0, true, false);
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return form->currentAlpha() == 180; }, 500));
  EXPECT_EQ(layeredAlpha(windowOf(*form)), 180);
}

TEST(Fade, MainFormFadesOutAfterASecondaryFormClosed) {
  TestApplication app;
  FormDefinition mainDefinition = alphaDefinition(200, 10, false, true);
  Form* main = app.open(mainDefinition);
  ASSERT_NE(main, nullptr);
  FormDefinition secondDefinition = alphaDefinition(100, 10, true, false);
  secondDefinition.name = u"second";
  Form* second = app.open(secondDefinition);
  ASSERT_NE(second, nullptr);
  // Closed while its own fade-in may still be running; the main form's alpha must not be touched
  // by that.
  second->close();
  EXPECT_EQ(second->getWindow(), nullptr);

  EXPECT_EQ(layeredAlpha(windowOf(*main)), 200);
  main->requestClose();
  EXPECT_TRUE(IsWindowVisible(windowOf(*main))) << "the fade hides it, not the request";
  pumpFor(300);
  EXPECT_LT(layeredAlpha(windowOf(*main)), 200);
  ASSERT_TRUE(pumpUntil([&] { return main->isFinished(); }, 8000));
  EXPECT_FALSE(IsWindowVisible(windowOf(*main)));
  // The fade-out lowers the window's alpha, while the form's own value keeps its 200.
  EXPECT_EQ(main->currentAlpha(), 200);
}

TEST(Fade, StoppingAThreadInsideAPlayerRequestReturnsPromptly) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  definition.formType = 3;
  definition.alpha = 255;
  definition.fadeInterval = 1;
  definition.fadeIn = 1;
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  // Without serving messages the fade thread's next alpha request waits for
  // this thread.
  Sleep(200);
  const DWORD start = GetTickCount();
  // Must let a waiting request through or give it up; joining the fade thread without either would
  // leave both threads waiting for each other.
  form->destroyWindows();
  EXPECT_LT(GetTickCount() - start, 3000u);
  EXPECT_GT(app.host.alphaRequests, 1);
}

// A timer callback has no parameter for user data, so the form and the application reach it
// through globals.
Form* g_modalForm = nullptr;
TestApplication* g_modalApp = nullptr;

void CALLBACK answerModally(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer set without a window repeats until it is killed, and is known by the id passed in
  // here.
  KillTimer(nullptr, timer);
  // What the application module's "exitWithModalResult" does.
  g_modalApp->modalResult() = u"chosen";
  g_modalForm->hide();
}

TEST(Modal, ShowModalReturnsTheModalResult) {
  TestApplication app;
  FormDefinition mainDefinition = plainDefinition();
  ASSERT_NE(app.open(mainDefinition), nullptr);
  FormDefinition dialog = plainDefinition();
  dialog.name = u"dialog";
  dialog.visible = false;
  Form* form = app.open(dialog);
  ASSERT_NE(form, nullptr);
  // An old value, so that the test fails if showModal() returns before an answer is given.
  app.modal = u"stale";
  g_modalForm = form;
  g_modalApp = &app;
  // Has to be set beforehand: showModal() blocks, and the callback runs from the messages pumped
  // meanwhile.
  SetTimer(nullptr, 0, 50, answerModally);
  EXPECT_EQ(form->showModal(), u"chosen");
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace orv::test
