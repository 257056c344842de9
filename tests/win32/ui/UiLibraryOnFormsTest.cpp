// The built orv-ui.ovd, loaded by the registry, driving real forms.
#include <gtest/gtest.h>

#include "MainFormTest.h"
#include "util/text/WideCast.h"

namespace orv::test {
namespace {

class UiLibraryOnForms : public MainFormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.registryOfForms.loadPluginLibrary(
        text::fromWide(std::wstring(UI_LIBRARY_PATH).c_str())));
    MainFormTest::SetUp();
  }
  std::u16string call(const std::u16string& module, const std::u16string& method,
                      ArgList arguments = {}) {
    return callModule(app.registryOfForms, main(), module, method, std::move(arguments));
  }
};

TEST_F(UiLibraryOnForms, AMenuBuiltByScriptIsClickedInEachMode) {
  call(u"orv.Menu.Main", u"addMenu", {u"File"});
  call(u"orv.Menu.Main", u"addItem", {u"File", u"&Open File..."});
  HMENU file = GetSubMenu(GetMenu(window()), 0);
  ASSERT_NE(file, nullptr);
  const UINT id = GetMenuItemID(file, 0);
  const std::pair<const char16_t*, const char*> modes[] = {
      {u"normal", nullptr},
      {u"function", "setVariable orv.__callFunction=onMenuClick_Open_File___"},
      {u"variable", "setVariable menu_Open_File___=true"},
      {u"frame", "gotoLabel / Open_File___"},
  };
  for (const auto& [mode, action] : modes) {
    app.host.requests.clear();
    call(u"orv.Menu.Main", u"setmenuType", {mode});
    SendMessageW(window(), WM_COMMAND, id, 0);
    ASSERT_FALSE(app.host.requests.empty()) << narrow(mode);
    EXPECT_NE(app.host.requests.front().find("MenuClick_Open_File___"), std::string::npos);
    if (action) {
      EXPECT_EQ(app.host.requestsWith(action).size(), 1u) << narrow(mode);
    } else {
      EXPECT_EQ(app.host.requests.size(), 1u);
    }
  }
}

TEST_F(UiLibraryOnForms, PropertiesReadBackWhatTheyWrote) {
  call(u"orv.Forms", u"setx", {u"40"});
  call(u"orv.Forms", u"setwidth", {u"333"});
  EXPECT_EQ(call(u"orv.Forms", u"getx"), u"40");
  EXPECT_EQ(call(u"orv.Forms", u"getwidth"), u"333");
  call(u"orv.Forms", u"settitle", {u"Notes"});
  EXPECT_EQ(call(u"orv.Forms", u"gettitle"), u"\"Notes\"");
  call(u"orv.Forms", u"setwindowState", {u"max"});
  EXPECT_EQ(call(u"orv.Forms", u"getwindowState"), u"\"max\"");
  call(u"orv.Forms", u"setwindowState", {u"nor"});
  EXPECT_EQ(call(u"orv.Forms", u"getvisible"), u"true");
  call(u"orv.Forms", u"setshowMaxBtn", {u"false"});
  EXPECT_FALSE(GetWindowLongW(window(), GWL_STYLE) & WS_MAXIMIZEBOX);
  call(u"orv.Forms", u"showStatusBar");
  EXPECT_NE(FindWindowExW(window(), nullptr, L"msctls_statusbar32", nullptr), nullptr);
}

TEST_F(UiLibraryOnForms, ContextMenuItemsThroughTheLibrary) {
  call(u"orv.Menu.Context", u"addItem", {u"About"});
  call(u"orv.Menu.Context", u"setChecked", {u"About", u"true"});
  const MenuItem* about = app.applicationMenus.context.table.findByCaption(u"About");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->checkFlags, MenuItem::kChecked);
  EXPECT_EQ(about->enableFlags, MenuItem::kEnabled);
  call(u"orv.Menu.Context", u"disable");
  EXPECT_FALSE(app.applicationMenus.contextMenuEnabled);
}

// orv.Forms.tools.x = 40 arrives as setx(tools, 40): the named form moves,
// whichever movie asked; a name that no open form has leaves the caller.
TEST_F(UiLibraryOnForms, AFormObjectActsOnTheFormOfItsName) {
  FormDefinition toolsDefinition = plainDefinition();
  toolsDefinition.name = u"tools";
  Form* tools = app.open(toolsDefinition);
  ASSERT_NE(tools, nullptr);
  const std::int32_t mainX = main().getX();

  call(u"orv.Forms", u"setx", {u"tools", u"40"});
  EXPECT_EQ(tools->getX(), 40);
  EXPECT_EQ(main().getX(), mainX);
  EXPECT_EQ(call(u"orv.Forms", u"getx", {u"tools"}), u"40");
  call(u"orv.Forms", u"hide", {u"tools"});
  EXPECT_FALSE(IsWindowVisible(windowOf(*tools)));
  EXPECT_TRUE(IsWindowVisible(window()));

  call(u"orv.Forms", u"setx", {u"no such form", u"70"});
  EXPECT_EQ(main().getX(), 70);
  EXPECT_EQ(tools->getX(), 40);
}

}  // namespace
}  // namespace orv::test
