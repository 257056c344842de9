/*
 * Tests the calls that scripts and the application make on an open form: style words, position,
 * window states, captions, variables and modes. The fixture opens one topmost form and clears the
 * recorded requests, so a test sees just what its own calls cause. Most setters take text, and the
 * tests pin down how odd text is read. The last test leaves the fixture aside and follows
 * secondary forms from opening through failure to closing.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "forms/SecondaryForm.h"
#include "util/file/WholeFile.h"

namespace orv::test {
namespace {

class FormInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    definition_ = plainDefinition();
    definition_.windowStyle = 0;
    definition_.minimizeBox = definition_.maximizeBox = true;
    definition_.topmost = true;
    form_ = app.open(definition_);
    // A fatal failure here keeps the test body from running, so form() may dereference the
    // pointer.
    ASSERT_NE(form_, nullptr);
    // Opening the form made requests of its own.
    app.host.requests.clear();
  }
  Form& form() { return *form_; }
  DWORD style() { return GetWindowLongW(windowOf(form()), GWL_STYLE); }
  DWORD exStyle() { return GetWindowLongW(windowOf(form()), GWL_EXSTYLE); }

  TestApplication app;

 private:
  FormDefinition definition_;
  Form* form_ = nullptr;
};

TEST_F(FormInterface, SetStyleWords) {
  ASSERT_TRUE(exStyle() & WS_EX_TOPMOST);
  form().setStyle(u"no such style");
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST) << "any word clears topmost";
  EXPECT_EQ(style() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));

  // Takes away just the border half of WS_CAPTION, so a test for the full mask would no longer
  // hold.
  form().setStyle(u"noborder");
  EXPECT_TRUE(style() & WS_DLGFRAME) << "the caption's dialog-frame half stays";
  EXPECT_FALSE(style() & WS_BORDER);

  form().setStyle(u"sizeabletool");
  EXPECT_TRUE(style() & WS_THICKFRAME);
  EXPECT_TRUE(style() & WS_BORDER);
  EXPECT_TRUE(exStyle() & WS_EX_TOOLWINDOW);

  form().setStyle(u"standard");
  EXPECT_FALSE(style() & WS_THICKFRAME);
  EXPECT_FALSE(exStyle() & WS_EX_TOOLWINDOW);
}

TEST_F(FormInterface, PositionSettersReadNumbers) {
  const std::int32_t width = form().getWidth();
  // Leading digits count and the rest is ignored; text without a number gives 0, and a leading
  // space is skipped.
  form().setX(u"12abc");
  EXPECT_EQ(form().getX(), 12);
  EXPECT_EQ(form().getWidth(), width);
  form().setX(u"abc");
  EXPECT_EQ(form().getX(), 0);
  form().setY(u" 40");
  form().setWidth(u"320");
  form().setHeight(u"-");
  EXPECT_EQ(form().getY(), 40);
  EXPECT_EQ(form().getWidth(), 320);
}

TEST_F(FormInterface, WindowStatesAndTheirEvents) {
  EXPECT_EQ(form().getWindowState(), u"nor");
  form().maximize();
  EXPECT_EQ(form().getWindowState(), u"max");
  form().restore();
  EXPECT_EQ(form().getWindowState(), u"nor");
  form().minimize();
  EXPECT_EQ(form().getWindowState(), u"min");
  const std::vector<std::string> calls = app.handlerCalls();
  const auto position = [&](const std::string& name) {
    // A missing name gives the size of the list, which lies after any real position. That is why
    // the last check below is needed: without it, a lost onAppMinimize would pass.
    return std::find(calls.begin(), calls.end(), name) - calls.begin();
  };
  EXPECT_LT(position("onFormMinimize"), position("onAppMinimize"));
  EXPECT_LT(position("onAppMinimize"), static_cast<long>(calls.size()));
}

TEST_F(FormInterface, ShakeEndsWhereItStarted) {
  const RECT start = windowRect(windowOf(form()));
  // The shaking is over when the call returns, so the window can be measured straight away.
  form().shake(u"3");
  const RECT end = windowRect(windowOf(form()));
  EXPECT_EQ(end.left, start.left);
  EXPECT_EQ(end.top, start.top);
  EXPECT_EQ(end.right, start.right);
}

TEST_F(FormInterface, CaptionAndBoxes) {
  form().setCaptionHidden(u"true");
  EXPECT_FALSE(style() & WS_CAPTION);
  form().setCaptionHidden(u"false");
  EXPECT_EQ(style() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  form().setMaximizeBox(false);
  EXPECT_FALSE(style() & WS_MAXIMIZEBOX);
  form().setMaximizeBox(true);
  EXPECT_TRUE(style() & WS_MAXIMIZEBOX);
  form().setTitle(u"Renamed");
  EXPECT_EQ(form().getTitle(), u"Renamed");
  // The title text keeps what the definition said, while getTitle() follows the change.
  EXPECT_EQ(std::u16string(form().getTitleText()), u"Test form");
  form().setVisible(u"false");
  EXPECT_FALSE(form().isVisible());
  form().setVisible(u"yes");
  EXPECT_TRUE(form().isVisible());
}

TEST_F(FormInterface, PlayerRequests) {
  // The recording host knows a single variable, "known"; a failed lookup becomes an empty text.
  EXPECT_EQ(form().getVariable(u"unknown"), u"");
  EXPECT_EQ(form().getVariable(u"known"), u"value");
  EXPECT_TRUE(form().sendInvokeRequest(u"<invoke name=\"f\"/>"));
  // The name and the arguments travel as one variable, joined by the mark !}}v{}! that already
  // separates a and b.
  EXPECT_TRUE(form().setCallFunctionVariable(u"onThing", u"a!}}v{}!b"));
  form().gotoLabel(u"start");
  // Numbers are read as in the position setters: 7x means frame 7.
  form().gotoFrame(u"7x");
  const std::vector<std::string> expected = {
      "getVariable unknown",
      "getVariable known",
      "callFunction <invoke name=\"f\"/>",
      "setVariable orv.__callFunction=onThing!}}v{}!a!}}v{}!b",
      "gotoLabel / start",
      "gotoFrame 7"};
  EXPECT_EQ(app.host.requests, expected);
}

TEST_F(FormInterface, ModeWords) {
  // Zero stands for a match here, as in a string comparison.
  EXPECT_EQ(form().testModeWordA(u"drag"), 0);
  EXPECT_NE(form().testModeWordB(u"pull"), 0);
  EXPECT_TRUE(form().setDragMode(u"ignore"));
  // A word that is not a drag mode is refused.
  EXPECT_FALSE(form().setDragMode(u"pull"));
  EXPECT_EQ(*form().setMainMenuMode(u"function"), u"function");
  EXPECT_EQ(*form().setAppMenuModeA(u"label"), u"label");
  EXPECT_EQ(*form().appMenuModeA(), u"label");
}

TEST(SecondaryForms, OpenOnceByNameAndLeaveNothingWhenTheyFail) {
  TestApplication app;
  FormDefinition main = plainDefinition();
  ASSERT_NE(app.open(main), nullptr);
  const std::u16string movie = app.folder + u"\\second.swf";
  // A bare SWF header: signature, version 10, and the file length 8 in little-endian order.
  ASSERT_TRUE(file::writeWholeFile(movie, Bytes{'F', 'W', 'S', 10, 8, 0, 0, 0}));

  EXPECT_TRUE(createSecondaryForm(app, u"second", u"tool", movie, 10, 20, 200, 100));
  ASSERT_EQ(app.forms.size(), 2u);
  Form& second = *app.forms[1];
  EXPECT_EQ(second.getId(), 1);
  // The main form owns the secondary one, so Windows keeps it above the main form.
  EXPECT_EQ(GetWindow(windowOf(second), GW_OWNER), windowOf(*app.forms[0]));
  EXPECT_TRUE(GetWindowLongW(windowOf(second), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(second.getX(), 10);
  EXPECT_EQ(app.registryOfForms.formByName(u"second"), &second.link());

  // Refused because the name is taken, although the movie is readable.
  EXPECT_FALSE(createSecondaryForm(app, u"second", u"tool", movie, 0, 0, 10, 10));
  EXPECT_FALSE(createSecondaryForm(app, u"third", u"", app.folder + u"\\none.swf", 0, 0, 10, 10));
  EXPECT_EQ(app.forms.size(), 2u);
  EXPECT_EQ(app.registryOfForms.forms().size(), 2u);
  // Ids 0 and 1 went to the two open forms; the repeated name was refused before it took an id.
  EXPECT_EQ(app.counter, 3) << "the failed form used up id 2";

  // Escape is off for secondary forms; closing takes it out of the registry.
  SendMessageW(windowOf(second), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(IsWindowVisible(windowOf(second)));
  second.close();
  EXPECT_EQ(app.registryOfForms.formByName(u"second"), nullptr);
}

}  // namespace
}  // namespace orv::test
