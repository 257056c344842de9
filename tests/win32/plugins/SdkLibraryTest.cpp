// Libraries built apart from the project, from the installed SDK headers:
// the layout probe and the example library hello.ovd.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/native/bridge/StubForm.h"
#include "tests/win32/support/DeclaredFormOperations.h"
#include "tests/win32/plugins/PluginTestSupport.h"
#include "tests/win32/plugins/RecordingForm.h"
#include "util/text/Number.h"
#include "util/text/Utf8.h"

namespace orv::testing {
namespace {

// The operations of FormBase as its header declares them, in order.
std::vector<std::u16string> declaredOperations() {
  std::vector<std::u16string> names;
  for (const std::string& name : test_support::declaredFormOperations()) {
    names.push_back(text::utf8ToUtf16(name));
  }
  return names;
}

TEST(SdkLayoutTest, ALibraryBuiltFromTheInstalledHeadersReachesEveryFormOperationInOrder) {
  ModuleRegistry registry;
  ASSERT_TRUE(registry.loadPluginLibrary(std::filesystem::path(LAYOUT_PROBE_PATH).u16string()));
  RecordingForm form;

  EXPECT_EQ(callModule(registry, u"orv.Extensions.LayoutProbe", u"probe", {}, &form), u"ok");

  const std::vector<std::u16string> declared = declaredOperations();
  ASSERT_GT(declared.size(), 100u);
  EXPECT_EQ(form.calls, declared);
}

// A form that keeps the caption it is given.
class TitledForm : public StubForm {
 public:
  TitledForm() : StubForm(0) {}
  bool setTitle(const std::u16string& title) override {
    title_ = title;
    return true;
  }
  std::u16string getTitle() override { return title_; }

 private:
  std::u16string title_;
};

class HelloExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    copyLibrary(HELLO_LIBRARY_PATH, folder.path(), "hello.ovd");
    ASSERT_TRUE(registry.loadModuleDirectory(folder.path().u16string()));
  }
  std::u16string hello(const std::u16string& method, ArgList arguments = {},
                       FormBase* form = nullptr) {
    return callModule(registry, u"orv.Extensions.Hello", method, std::move(arguments), form);
  }

  ScratchFolder folder;
  ModuleRegistry registry;
};

TEST_F(HelloExampleTest, GreetsWithItsArgumentAndDoesNothingWithout) {
  EXPECT_EQ(hello(u"greet", {u"Ada"}), u"\"Hello, Ada!\"");
  EXPECT_EQ(hello(u"greet"), u"");
}

TEST_F(HelloExampleTest, RetitlesTheCallingForm) {
  TitledForm form;
  EXPECT_EQ(hello(u"retitle", {u"Notes"}, &form), u"\"Notes\"");
  EXPECT_EQ(form.getTitle(), u"Notes");
}

TEST_F(HelloExampleTest, CountsItsTicksAndListsTheDisplayModes) {
  EXPECT_EQ(hello(u"displayModes"), u"[]");
  registry.enablePolling({{1024, 768, 32, 0}});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(text::parseInt(hello(u"ticks")), 0);
  EXPECT_EQ(hello(u"displayModes"), u"[\"1024x768x32@0\"]");
  EXPECT_TRUE(registry.buildApiDeclaration().starts_with(
      u"Extensions<{!!v!!}><{!v!!}>Extensions.Hello<{!!v!!}><{!v!!}>"));
}

}  // namespace
}  // namespace orv::testing
