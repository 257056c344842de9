#pragma once

#include <gtest/gtest.h>

#include <orv/RuntimeModule.h>

#include <string>
#include <vector>

#include "tests/native/bridge/TextForTests.h"
#include "tests/native/modules/RecordingApplication.h"
#include "tests/native/modules/RecordingForm.h"
#include "util/system/SystemHelper.h"

namespace orv::testing {

// A recording application with a main form (id 0, "main") and a second form
// (id 1, "tools") registered; one module under test is initialised and
// registered by the test. Message boxes are answered by `boxAnswer` and
// recorded in the log as "box <caption>: <text> <type>".
class ModuleFixture : public ::testing::Test {
 protected:
  ModuleFixture() {
    app.setMainForm(&mainForm.form);
    app.setFormCounter(2);
    app.registry().addForm(0, &mainForm.link);
    app.registry().addForm(1, &toolsForm.link);
    SystemHelper::instance().setMessageBoxResponder(
        [this](const std::u16string& text, const std::u16string& caption, std::uint32_t type) {
          log.push_back("box " + u8(caption) + ": " + u8(text) + " " + std::to_string(type));
          return boxAnswer;
        });
  }
  ~ModuleFixture() override { SystemHelper::instance().setMessageBoxResponder({}); }

  void use(RuntimeModule& module) {
    ASSERT_TRUE(module.initialise());
    app.registry().registerModule(module.name(), &module);
  }

  // The encoded reply to one command of the form with the id.
  std::string call(const std::u16string& command, const std::vector<std::u16string>& arguments = {},
                   const std::u16string& formId = u"0") {
    return u8(app.registry().dispatchCommand(command, formId, argumentBlock(arguments)));
  }

  // What was logged since the last look.
  std::vector<std::string> takeLog() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }

  std::vector<std::string> log;
  int boxAnswer = box::kOk;
  RecordingApplication app{log};
  OpenForm mainForm{0, u"main", log};
  OpenForm toolsForm{1, u"tools", log};
};

}  // namespace orv::testing
