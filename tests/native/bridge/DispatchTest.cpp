#include <gtest/gtest.h>

#include <memory>

#include "bridge/ModuleRegistry.h"
#include "tests/native/bridge/RecordingPlayer.h"
#include "tests/native/bridge/StandInModule.h"
#include "tests/native/bridge/StubForm.h"
#include "tests/native/bridge/TextForTests.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using namespace orv::testing;
using Strings = std::vector<std::string>;

struct Box {
  std::string text;
  std::string caption;
  std::uint32_t type;
};

// One open form with its stand-in player.
struct OpenForm {
  OpenForm(std::int32_t id, std::u16string name, bool transparent = false)
      : stub(id), link(stub, std::move(name), transparent, player) {}
  // Members are built in the order they are declared, and the link takes the stub and the player,
  // so both must stand before it.
  StubForm stub;
  RecordingPlayer player;
  FormLink link;
};

// A registry with orv.Application (exit, title) and two open forms, ids 0
// and 1; every message box is recorded instead of shown.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemHelper::instance().setMessageBoxResponder(
        [this](const std::u16string& text, const std::u16string& caption, std::uint32_t type) {
          boxes.push_back({u8(text), u8(caption), type});
          // The responder returns the answer of a pressed OK button, so the calling code goes on
          // without waiting for a user.
          return box::kOk;
        });
    application.initialise();
    registry.registerModule(application.name(), &application);
    registry.addForm(0, &mainForm.link);
    registry.addForm(1, &toolsForm.link);
  }
  // The helper is a single instance that outlives the fixture, while the responder holds this;
  // left in place, it would write into a destroyed vector.
  void TearDown() override { SystemHelper::instance().setMessageBoxResponder({}); }

  // The form id and the argument block travel as two string arguments. The block is pasted into
  // the XML as given, so escaping is up to the test.
  std::string request(std::u16string_view command, std::u16string_view formId,
                      std::u16string_view block = u"") {
    std::u16string xml = u"<invoke name=\"";
    xml.append(command).append(u"\" returntype=\"xml\"><arguments><string>");
    xml.append(formId).append(u"</string><string>").append(block);
    xml.append(u"</string></arguments></invoke>");
    return u8(registry.handleFlashCall(xml));
  }

  std::vector<MethodCall> calls;
  std::vector<Box> boxes;
  StandInModule application{
      u"orv.Application", {{u"exit", u""}, {u"getTitle", u"\"A <b> \\ \"c\"\""}}, calls};
  OpenForm mainForm{0, u"main"};
  OpenForm toolsForm{1, u"tools", true};
  ModuleRegistry registry;
};

// The answer is the count before the call, padded to six digits. One counter serves all callers,
// and id 7 advances it although no such form is open.
TEST_F(Dispatch, HandshakeCounterCountsForEveryForm) {
  EXPECT_EQ(request(u"orv.hasEI", u"0"), "<string>000000</string>");
  EXPECT_EQ(request(u"orv.hasEI", u"1"), "<string>000001</string>");
  EXPECT_EQ(request(u"orv.hasEI", u"7"), "<string>000002</string>");
}

TEST_F(Dispatch, BridgeCommandsAnswerThemselves) {
  EXPECT_EQ(request(u"orv.initppsv", u"0"), "<string>invalid</string>");
  EXPECT_EQ(request(u"orv.initforms", u"1"),
            "<string>main&lt;{!v!}&gt;standard&lt;{!v!!}&gt;tools&lt;{!v!}&gt;transparent"
            "&lt;{!v!}&gt;thisForm&lt;{!v!!}&gt;</string>");
  EXPECT_TRUE(boxes.empty());
}

// The marker <{vorn}> opens the argument block, and quoted values follow, parted by commas. A
// comma inside a value is sent as @co@, which is how a@co@b arrives as the single argument a,b.
TEST_F(Dispatch, MethodsGetTheFormOfTheIdAndTheUnescapedArguments) {
  EXPECT_EQ(
      request(u"orv.Application.exit", u"0", u"&lt;{vorn}&gt;&quot;3&quot;,&quot;a@co@b&quot;"),
      "<string></string>");
  EXPECT_EQ(request(u"orv.Application.exit", u"abc"), "<string></string>");
  // The id is read as a number prefix: the blank and the plus sign are skipped and reading stops
  // at x, which gives 1.
  EXPECT_EQ(request(u"orv.Application.exit", u" +1x"), "<string></string>");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].formId, 0);
  EXPECT_EQ(u8(calls[0].arguments), (Strings{"3", "a,b"}));
  EXPECT_EQ(calls[1].formId, 0) << "an id without digits is form 0";
  EXPECT_TRUE(calls[1].arguments.empty());
  EXPECT_EQ(calls[2].formId, 1);
}

// The outer quotes of a string result become entities, while quotes inside it become @q@, so the
// receiver can tell the two apart. The backslash is doubled.
TEST_F(Dispatch, ResultsAreEncodedForTheReply) {
  EXPECT_EQ(request(u"orv.Application.getTitle", u"0"),
            "<string>&quot;A &lt;b&gt; \\\\ @q@c@q@&quot;</string>");
}

// The last dot parts module from method, so orv.Foo.bar looks for bar in orv.Foo. The caller still
// gets an empty string; the box is the sole sign of the error.
TEST_F(Dispatch, UnknownModulesAndMethodsAreReportedInABox) {
  EXPECT_EQ(request(u"orv.Foo.bar", u"0"), "<string></string>");
  EXPECT_EQ(request(u"orv.Application.nothere", u"0"), "<string></string>");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error: couldn't locate runtime module: orv.Foo");
  EXPECT_EQ(boxes[1].text,
            "Error: couldn't locate method 'nothere' in runtime module: orv.Application");
  for (const Box& box : boxes) {
    EXPECT_EQ(box.caption, "RUNTIME ERROR");
    EXPECT_EQ(box.type, 0x108u);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Dispatch, CommandsThatNameNothingAnswerEmptyWithoutABox) {
  // A name registered with a null module is known, so it does not lead to the error box that an
  // unknown name like orv.Foo brings up.
  registry.registerModule(u"orv.Empty", nullptr);
  const std::u16string commands[] = {u"nodot", u"", u"orv.Empty.x"};
  for (const std::u16string& command : commands) {
    EXPECT_EQ(request(command, u"0"), "<string></string>") << u8(command);
  }
  EXPECT_EQ(u8(registry.handleFlashCall(u"garbage")), "<string></string>");
  EXPECT_TRUE(boxes.empty());
}

// Module and method both exist here, so the closed form is what stops the call, and it does so
// without a report.
TEST_F(Dispatch, FormsThatAreNotOpenRunNothing) {
  EXPECT_EQ(request(u"orv.Application.getTitle", u"5"), "<string></string>");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Dispatch, TheFirstModuleOfANameAnswers) {
  StandInModule second(u"orv.Application", {{u"exit", u"second"}}, calls);
  second.initialise();
  // A refused registration returns false and leaves the first module in place. The second one
  // would have answered exit with its own text, so the empty reply below shows which of them ran.
  EXPECT_FALSE(registry.registerModule(second.name(), &second));
  EXPECT_EQ(registry.modules().at(u"orv.Application"), &application);
  EXPECT_EQ(request(u"orv.Application.exit", u"0"), "<string></string>");
}

TEST_F(Dispatch, Flash9ReadySwitchesOnlyTheAskingForm) {
  EXPECT_EQ(request(u"orv.flash9ready", u"1"), "<string></string>");
  // No form has id 9; the command is answered in the same way but must not switch another form
  // instead.
  EXPECT_EQ(request(u"orv.flash9ready", u"9"), "<string></string>");
  EXPECT_TRUE(toolsForm.link.movie().isActionScript3());
  EXPECT_FALSE(mainForm.link.movie().isActionScript3());
}

// The handshake and initialise do not announce the form, but initforms and flash9ready each do, so
// a listener can be called more than once and must allow for that.
TEST_F(Dispatch, TheLibrarysLastStartUpCommandsAnnounceTheAskingForm) {
  int mainAnnouncements = 0;
  int toolsAnnouncements = 0;
  mainForm.link.setScriptReadyListener([&] { ++mainAnnouncements; });
  toolsForm.link.setScriptReadyListener([&] { ++toolsAnnouncements; });
  request(u"orv.hasEI", u"1", u"<{vorn}>\"null\"");
  request(u"orv.initialise", u"1");
  EXPECT_EQ(toolsAnnouncements, 0) << "the form list is still to come";
  request(u"orv.initforms", u"1");
  EXPECT_EQ(toolsAnnouncements, 1);
  request(u"orv.flash9ready", u"1");
  EXPECT_EQ(toolsAnnouncements, 2);
  // An id without an open form must not fall back to the main form.
  request(u"orv.initforms", u"9");
  EXPECT_EQ(mainAnnouncements, 0);
}

TEST_F(Dispatch, FormsAreFoundByIdAndName) {
  EXPECT_EQ(registry.formById(1), &toolsForm.link);
  EXPECT_EQ(registry.formById(2), nullptr);
  EXPECT_EQ(registry.formByName(u"tools"), &toolsForm.link);
  // Names are compared with case, so Tools does not match tools.
  EXPECT_EQ(registry.formByName(u"Tools"), nullptr);
  EXPECT_TRUE(registry.removeForm(1));
  // The second removal finds nothing and reports false.
  EXPECT_FALSE(registry.removeForm(1));
  EXPECT_EQ(registry.formByName(u"tools"), nullptr);

  // Shutdown empties both maps; the poll thread is stopped afterwards, so that call has to work on
  // a registry already shut down.
  registry.shutdown();
  EXPECT_TRUE(registry.modules().empty());
  EXPECT_TRUE(registry.forms().empty());
  registry.stopPollThread();
}

}  // namespace
}  // namespace orv
