/*
 * Checks the methods that scripts call on orv.Application. The fixture sends a call with its
 * arguments and, where given, the id of the calling form, then returns the reply as it looks on
 * the wire, with quotes as entities and backslashes doubled. Effects on the application and its
 * forms are written to a log, which takeLog hands over and empties, so each check sees only what
 * happened since the last one.
 */
#include <chrono>
#include <cstdlib>

#include "modules/application/ApplicationModule.h"
#include "modules/application/CommandLine.h"
#include "modules/application/PrintLayout.h"
#include "tests/native/modules/ModuleFixture.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;

class Application : public ModuleFixture {
 protected:
  // Runs after the module member has been built, so the fixture gets a finished object.
  Application() { use(module); }
  ApplicationModule module{app};
};

TEST_F(Application, HasTheThirtyFiveMethodsOfTheScriptClass) {
  EXPECT_EQ(module.name(), u"orv.Application");
  EXPECT_EQ(module.version(), u"1.0.0");
  EXPECT_EQ(module.methods().size(), 35u);
  for (const char16_t* name : {u"bArray", u"getfilenameUnix", u"getpathUnicode", u"settitle",
                               u"switchFullScreen", u"getFormNames", u"getisMinimized"}) {
    EXPECT_NE(module.findMethod(name), nullptr) << u8(name);
  }
}

TEST_F(Application, DoNothingMethodsAnswerEmptyAndTouchNothing) {
  for (const char16_t* name : {u"bArray", u"deleteForm", u"doEvents", u"showTips",
                               u"textAreaEnhance", u"getfilenameUnix", u"getpathUnix"}) {
    EXPECT_EQ(call(std::u16string(u"orv.Application.") + name, {u"x", u"y"}), "") << u8(name);
  }
  // An empty reply alone would not prove that nothing happened; the empty log does.
  EXPECT_EQ(takeLog(), Strings{});
}

TEST_F(Application, ProjectVariablesAnswerQuotedOrNotFound) {
  app.secureVariables[u"key"] = u"s3cret";
  app.globalVariables[u"quoted"] = u"\"a\"";
  EXPECT_EQ(call(u"orv.Application.getSecureVar", {u"missing"}), "&quot;orv_notfound&quot;");
  // A call without a name is answered like an unknown name, not with an empty reply.
  EXPECT_EQ(call(u"orv.Application.getSecureVar"), "&quot;orv_notfound&quot;");
  EXPECT_EQ(call(u"orv.Application.getSecureVar", {u"key"}), "&quot;s3cret&quot;");
  EXPECT_EQ(call(u"orv.Application.getGlobalVar", {u"missing"}), "&quot;orv_notfound&quot;");
  // The value's own quotes are marked, so the reply keeps one pair of outer
  // quotes.
  EXPECT_EQ(call(u"orv.Application.getGlobalVar", {u"quoted"}), "&quot;@q@a@q@&quot;");
}

TEST_F(Application, EnvironmentVariablesDoubleTheirBackslashes) {
  EXPECT_EQ(call(u"orv.Application.setEnvVar", {u"ORV_TEST_P", u"C:\\x"}), "");
  // Quoted C:\\x from the module; the wire doubles the backslashes again.
  EXPECT_EQ(call(u"orv.Application.getEnvVar", {u"ORV_TEST_P"}), "&quot;C:\\\\\\\\x&quot;");
  // An absent variable gives a reply without quotes, unlike a found one.
  EXPECT_EQ(call(u"orv.Application.getEnvVar", {u"ORV_TEST_UNSET_VARIABLE"}), "");
  call(u"orv.Application.setEnvVar", {u"ORV_TEST_P", u""});
  EXPECT_EQ(call(u"orv.Application.getEnvVar", {u"ORV_TEST_P"}), "");
  // Only one argument: nothing is set.
  call(u"orv.Application.setEnvVar", {u"ORV_TEST_Q"});
  // Asks the process environment directly, so the module's own reading cannot hide a value.
  EXPECT_EQ(std::getenv("ORV_TEST_Q"), nullptr);
  // A value too long for the room counts as absent.
  call(u"orv.Application.setEnvVar", {u"ORV_TEST_LONG", std::u16string(2048, u'v')});
  EXPECT_EQ(call(u"orv.Application.getEnvVar", {u"ORV_TEST_LONG"}), "");
  call(u"orv.Application.setEnvVar", {u"ORV_TEST_LONG", std::u16string(2047, u'v')});
  // 2047 characters are the longest that fit. The 12 are the two quote entities of six characters
  // each.
  EXPECT_EQ(call(u"orv.Application.getEnvVar", {u"ORV_TEST_LONG"}).size(), 2047u + 12u);
}

TEST_F(Application, CommandLineParametersNeverGiveTheProgram) {
  app.commandLine = {u"C:\\Apps\\demo.exe", u"/fast", u"two words"};
  struct Case {
    std::vector<std::u16string> arguments;
    std::string reply;
  };
  // Index 0 is the program and is withheld. Text that is no number gets the same reply, while "
  // 1x" counts as 1 because the leading space and trailing letter are skipped. An index past the
  // end gives quoted nothing.
  const Case cases[] = {
      {{u"1"}, "&quot;/fast&quot;"},   {{u"2"}, "&quot;two words&quot;"},
      {{u"0"}, "&quot;&quot;"},        {{u"3"}, "&quot;&quot;"},
      {{u"-1"}, "&quot;&quot;"},       {{u"abc"}, "&quot;&quot;"},
      {{}, "&quot;&quot;"},            {{u" 1x", u"extra"}, "&quot;/fast&quot;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call(u"orv.Application.getCMDParams", c.arguments), c.reply)
        << (c.arguments.empty() ? "" : u8(c.arguments[0]));
  }
}

TEST_F(Application, CreateFormNeedsSevenArgumentsAndAFreeName) {
  // Six arguments are one too few. The next call has seven, but "tools" is already open; neither
  // reaches the application.
  EXPECT_EQ(call(u"orv.Application.createForm", {u"new", u"tool", u"a.swf", u"1", u"2", u"3"}),
            "false");
  EXPECT_EQ(call(u"orv.Application.createForm",
                 {u"tools", u"tool", u"a.swf", u"1", u"2", u"3", u"4"}),
            "false");
  EXPECT_EQ(takeLog(), Strings{});

  EXPECT_EQ(call(u"orv.Application.createForm",
                 {u"new", u"dialog", u"a.swf", u"10", u"x", u"-30", u"40"}),
            "true");
  // "x" is read as 0, and the negative number is passed on unchanged.
  EXPECT_EQ(takeLog(), Strings{"createSecondaryForm new dialog a.swf 10 0 -30 40"});
  // With valid arguments the reply is the application's own result.
  app.createFormSucceeds = false;
  EXPECT_EQ(call(u"orv.Application.createForm",
                 {u"other", u"noborder", u"b.swf", u"1", u"2", u"3", u"4"}),
            "false");
}

TEST_F(Application, ExitAsksOnlyWithAPrompt) {
  // "ask" without a prompt text ends the application at once, with no box.
  call(u"orv.Application.exit", {u"ask"});
  EXPECT_EQ(takeLog(), Strings{"endApplication"});

  // The answer must be set before the call, since the box is answered while exit runs. Cancel
  // leaves the application running.
  boxAnswer = box::kCancel;
  call(u"orv.Application.exit", {u"ask", u"Really?"});
  EXPECT_EQ(takeLog(), Strings{"box Information: Really? 516"});

  boxAnswer = box::kOk;
  call(u"orv.Application.exit", {u"ask", u"Really?"});
  EXPECT_EQ(takeLog(), (Strings{"box Information: Really? 516", "endApplication"}));

  // Any prompt is ignored when the first argument is not "ask", and no arguments at all also means
  // exit.
  call(u"orv.Application.exit", {u"now", u"Really?"});
  call(u"orv.Application.exit");
  EXPECT_EQ(takeLog(), (Strings{"endApplication", "endApplication"}));
}

TEST_F(Application, ExitCodesAndModalResults) {
  call(u"orv.Application.exitWithCode", {u"7"});
  call(u"orv.Application.exitWithCode", {u"abc"});
  call(u"orv.Application.exitWithCode");
  call(u"orv.Application.exitWithModalResult", {u"chosen"}, u"1");
  call(u"orv.Application.exitWithModalResult");
  // Text that is no number becomes code 0, but a missing code requests nothing. The two modal
  // calls together log a single hide, and the result remains "chosen".
  EXPECT_EQ(takeLog(), (Strings{"requestExit 7", "requestExit 0", "hide"}));
  EXPECT_EQ(app.modalResult(), u"chosen");
}

TEST_F(Application, FormNamesSkipClosedForms) {
  std::vector<std::string> ignored;
  OpenForm third(2, u"third", ignored);
  app.registry().addForm(2, &third.link);
  // The counter is one above the highest id in use, 2.
  app.setFormCounter(3);
  EXPECT_EQ(call(u"orv.Application.getFormNames"),
            "[&quot;main&quot;,&quot;tools&quot;,&quot;third&quot;]");
  // Leaves a gap at id 1, which must be passed over without ending the list.
  app.registry().removeForm(1);
  EXPECT_EQ(call(u"orv.Application.getFormNames"), "[&quot;main&quot;,&quot;third&quot;]");
}

TEST_F(Application, FullScreenSwitchesOnceEachWay) {
  // Switching off while already off does nothing, just like an unknown word or a missing argument.
  call(u"orv.Application.switchFullScreen", {u"yes"});
  call(u"orv.Application.switchFullScreen", {u"false"});
  call(u"orv.Application.switchFullScreen");
  EXPECT_EQ(takeLog(), Strings{});

  call(u"orv.Application.switchFullScreen", {u"true"});
  call(u"orv.Application.switchFullScreen", {u"true"});
  // The repeated call adds nothing. The style is set before maximising; on the way back the window
  // is restored first and gets its style afterwards.
  EXPECT_EQ(takeLog(), (Strings{"setMainWindowStyle 2415919104", "maximize", "setMainFormTopmost"}));
  EXPECT_TRUE(module.fullScreen().isOn());

  call(u"orv.Application.switchFullScreen", {u"false"});
  call(u"orv.Application.switchFullScreen", {u"false"});
  EXPECT_EQ(takeLog(), (Strings{"restore", "setMainWindowStyle 13565952",
                                "clearMainFormTopmost 1"}));

  // Full screen is off at this point, so the empty log is due to the missing main form.
  app.setMainForm(nullptr);
  call(u"orv.Application.switchFullScreen", {u"true"});
  EXPECT_EQ(takeLog(), Strings{});
}

TEST_F(Application, WindowMethodsReachTheRightFormOrTheApplication) {
  call(u"orv.Application.maximize", {}, u"1");
  call(u"orv.Application.minimize", {}, u"1");
  call(u"orv.Application.restore", {}, u"1");
  call(u"orv.Application.enableExitHandler", {}, u"1");
  call(u"orv.Application.bringToFront", {}, u"1");
  call(u"orv.Application.sendToBack", {}, u"1");
  call(u"orv.Application.shake", {u"3"}, u"1");
  call(u"orv.Application.shake", {}, u"1");
  call(u"orv.Application.minimizeToTray", {u"true"});
  call(u"orv.Application.minimizeToTray", {u"TRUE"});
  call(u"orv.Application.minimizeToTray");
  call(u"orv.Application.settitle", {u"New title"});
  call(u"orv.Application.say", {u"Hello"});
  call(u"orv.Application.say");
  // Fourteen calls leave eleven entries: shake, minimizeToTray and say do nothing without an
  // argument. "TRUE" counts as false because the comparison respects case.
  EXPECT_EQ(takeLog(),
            (Strings{"maximize", "minimizeForm 1", "restoreAll", "enableExitHandler",
                     "setMainFormTopmost", "clearMainFormTopmost 0", "shake 3",
                     "setMinimizeToTray 1", "setMinimizeToTray 0", "setTitle New title",
                     "speak Hello"}));
}

TEST_F(Application, PrintingNeedsTextAndDialogChoice) {
  call(u"orv.Application.printVar", {u"only text"});
  call(u"orv.Application.printVar", {u"Hello", u"true"}, u"1");
  call(u"orv.Application.printVar", {u"Hello", u"yes"});
  // The single-argument call prints nothing. Only the exact word "true" opens the dialog, and the
  // number follows the calling form: 4097 for form 1, 4096 for the call without an id.
  EXPECT_EQ(takeLog(), (Strings{"printText 4097 Hello dialog", "printText 4096 Hello default"}));
}

TEST_F(Application, PrintedLinesBreakAtCarriageReturnsOnly) {
  using printing::PrintLine;
  EXPECT_EQ(printing::layOutLines(u"one line", 16), (std::vector<PrintLine>{{2, 16, u"one line"}}));
  // The second value grows by the line height, starting at one full height: 10, 20, 30. A line
  // feed is no break and stays in the text of its line.
  EXPECT_EQ(printing::layOutLines(u"a\r\nb\rc\n", 10),
            (std::vector<PrintLine>{{2, 10, u"a"}, {2, 20, u"\nb"}, {2, 30, u"c\n"}}));
  // A closing carriage return still opens a last, empty line.
  EXPECT_EQ(printing::layOutLines(u"x\r", 12),
            (std::vector<PrintLine>{{2, 12, u"x"}, {2, 24, u""}}));
}

TEST_F(Application, ExecutableAndMinimisedState) {
  EXPECT_EQ(call(u"orv.Application.getpath"), "C:\\\\Apps\\\\demo.exe");
  EXPECT_EQ(call(u"orv.Application.getpathUnicode"), "C:\\\\Apps\\\\demo.exe");
  EXPECT_EQ(call(u"orv.Application.getfilename"), "demo.exe");
  EXPECT_EQ(call(u"orv.Application.getfilenameUnicode"), "demo.exe");
  EXPECT_EQ(call(u"orv.Application.getisMinimized"), "false");
  // The state is that of the main form, even when form 1 asks.
  mainForm.form.windowState = u"min";
  EXPECT_EQ(call(u"orv.Application.getisMinimized", {}, u"1"), "true");
  app.setMainForm(nullptr);
  // With no main form there is no state to report, so the reply is empty and not "false".
  EXPECT_EQ(call(u"orv.Application.getisMinimized"), "");
}

TEST_F(Application, DelayBlocksTheCaller) {
  const auto start = std::chrono::steady_clock::now();
  call(u"orv.Application.delay", {u"30"});
  call(u"orv.Application.delay", {u"-5"});
  call(u"orv.Application.delay");
  // Only a lower bound is checked, as a busy machine may take longer. The negative and the missing
  // delay just have to return.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(CommandLine, TheProcessArgumentsStartWithTheProgram) {
  const std::vector<std::u16string> arguments = command_line::processArguments();
  ASSERT_FALSE(arguments.empty());
  // Depends on the name of the test program, so renaming that program means changing this text.
  EXPECT_NE(u8(arguments[0]).find("modules_tests"), std::string::npos) << u8(arguments[0]);
}

}  // namespace
}  // namespace orv
