/*
 * Covers the three parts of screensaver support: the module that sets exit options on the calling
 * form, the rule that decides whether input ends the screensaver, and the reading of the command
 * line at start. Only the module tests need the application fixture and its registry. The others
 * use the classes and functions directly, so they set up for themselves what they need, such as
 * the message box responder.
 */
#include "modules/screensaver/ScreensaverExitRule.h"
#include "modules/screensaver/ScreensaverModule.h"
#include "modules/screensaver/ScreensaverStart.h"
#include "tests/native/modules/ModuleFixture.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;
using Action = ScreensaverStart::Action;

class Screensaver : public ModuleFixture {
 protected:
  Screensaver() { use(module); }
  ScreensaverModule module;
};

TEST_F(Screensaver, MethodsSetTheCallingFormsOptions) {
  EXPECT_EQ(module.methods().size(), 2u);
  call(u"orv.Application.Screensaver.keyPressExits", {u"true"}, u"1");
  call(u"orv.Application.Screensaver.keyPressExits", {u"false"}, u"1");
  call(u"orv.Application.Screensaver.keyPressExits", {}, u"1");
  call(u"orv.Application.Screensaver.mouseMoveExits", {u"TRUE"});
  call(u"orv.Application.Screensaver.mouseMoveExits", {u"true", u"extra"});
  // Five calls leave four lines, since the one without an argument does nothing. Only lower-case
  // true switches an option on, so TRUE gives 0, and an extra argument is ignored.
  EXPECT_EQ(takeLog(), (Strings{"keyPressExits 1", "keyPressExits 0", "mouseMoveExits 0",
                                "mouseMoveExits 1"}));
  EXPECT_FALSE(toolsForm.form.keyPressExits);
}

TEST(ScreensaverExit, FirstMovementRecordsAndOnlyADiagonalLeaveCounts) {
  ScreensaverExitRule rule;
  EXPECT_TRUE(rule.mouseMoveExits());
  EXPECT_FALSE(rule.keyPressExits());
  EXPECT_FALSE(rule.keyDown());
  // The left button follows the mouse movement option, which starts switched on; there is no
  // separate option for it.
  EXPECT_TRUE(rule.leftButtonDown());

  // Later points are compared with this first one, not with the previous one. Had (100, 250)
  // replaced it, then (150, 200) would differ in both x and y and would exit. One pixel on both
  // axes is enough, as (101, 201) shows.
  EXPECT_FALSE(rule.mouseMoved(100, 200)) << "the first movement only records";
  EXPECT_FALSE(rule.mouseMoved(100, 250)) << "same x";
  EXPECT_FALSE(rule.mouseMoved(150, 200)) << "same y";
  EXPECT_TRUE(rule.mouseMoved(101, 201));

  rule.setMouseMoveExits(false);
  rule.setKeyPressExits(true);
  EXPECT_FALSE(rule.mouseMoved(300, 300));
  EXPECT_FALSE(rule.leftButtonDown());
  EXPECT_TRUE(rule.keyDown());
}

TEST(ScreensaverExit, AMovementWhileOffRecordsNothing) {
  ScreensaverExitRule rule;
  rule.setMouseMoveExits(false);
  EXPECT_FALSE(rule.mouseMoved(10, 10));
  rule.setMouseMoveExits(true);
  // Had (10, 10) been recorded while the option was off, this point would differ on both axes and
  // exit at once.
  EXPECT_FALSE(rule.mouseMoved(20, 20)) << "this is the first recorded movement";
  EXPECT_TRUE(rule.mouseMoved(30, 30));
}

TEST(ScreensaverStartTest, TheSystemsCommandLinesAreRecognised) {
  struct Case {
    std::vector<std::u16string> arguments;
    ScreensaverStart expected;
  };
  // The switch is a slash or dash and one letter in either case, followed by nothing or a colon,
  // so /save is not /s. Preview needs a window number after the colon or as the next argument;
  // zero, trailing letters or a value too large make it exit quietly. No switch at all means run.
  const Case cases[] = {
      {{u"saver.scr"}, {Action::Run}},
      {{u"saver.scr", u"/s"}, {Action::Run}},
      {{u"saver.scr", u"-S"}, {Action::Run}},
      {{u"saver.scr", u"/p", u"1234"}, {Action::Preview, 1234}},
      {{u"saver.scr", u"/P:66"}, {Action::Preview, 66}},
      {{u"saver.scr", u"/p"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/p", u"0"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/p", u"12ab"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/p", u"99999999999999999999999"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/c"}, {Action::ShowNoSettings}},
      {{u"saver.scr", u"/c:4567"}, {Action::ShowNoSettings}},
      {{u"saver.scr", u"/a", u"12"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/x"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"s"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/save"}, {Action::ExitQuietly}},
      {{u"saver.scr", u"/"}, {Action::ExitQuietly}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideScreensaverStart(c.arguments), c.expected)
        << (c.arguments.size() > 1 ? u8(c.arguments[1]) : "none");
  }
}

TEST(ScreensaverStartTest, TheSettingsBoxSaysThereAreNone) {
  std::vector<std::string> boxes;
  SystemHelper::instance().setMessageBoxResponder(
      [&](const std::u16string& text, const std::u16string& caption, std::uint32_t type) {
        boxes.push_back(u8(caption) + ": " + u8(text) + " " + std::to_string(type));
        return box::kOk;
      });
  showNoSettingsMessage(u"Demo");
  // The responder refers to the local list of boxes and the helper is shared by the whole process,
  // so it must be removed before this test returns.
  SystemHelper::instance().setMessageBoxResponder({});
  EXPECT_EQ(boxes, Strings{"Demo: This screensaver has no settings. 260"});
}

}  // namespace
}  // namespace orv
