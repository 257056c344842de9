#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "app/AppShell.h"
#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ProjectPackager.h"

// The exit request inside the process: the application runs in the test
// program (which carries the runtime's resources) and the request comes from
// a timer while the message loop runs. ProjectKindTest asks for a code from a
// movie through the packed runtime.
namespace orv {
namespace {

void CALLBACK requestExitThree(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  AppShell::instance().requestExit(3);
}

TEST(AppShellExit, RequestedCodeIsReturnedOnceTheMainFormHasClosed) {
  testing::TempFolder folder;
  folder.write("movie.swf", testing::tinyMovie(200, 100));
  folder.write("project.json",
               std::string_view(R"({"title": "Exit test", "forms": [{"movie": "movie.swf"}]})"));
  // Packed as the fallback file of the working folder: the test program
  // itself carries no project.
  ASSERT_TRUE(pack::buildProject({folder / "project.json", folder / "~~~~,~v3.exe", std::nullopt}).ok);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));

  SetTimer(nullptr, 0, 300, &requestExitThree);
  EXPECT_EQ(runApplication(GetModuleHandleW(nullptr)), 3);
  EXPECT_TRUE(AppShell::instance().temporaryFolder().empty());
  EXPECT_EQ(AppShell::instance().mainForm(), nullptr);

  SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
}

}  // namespace
}  // namespace orv
