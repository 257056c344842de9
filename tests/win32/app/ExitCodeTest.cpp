#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "app/AppShell.h"
#include "tests/native/orvpack/PackFixtures.h"
#include "tools/orvpack/ProjectPackager.h"

// The exit code a movie asks for through the application's exit request.
// No built-in module carries the request from a movie yet, so this test
// stands in for the movie: it runs the application in its own process (the
// test program carries the runtime's resources) and makes the request from a
// timer while the message loop runs.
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
