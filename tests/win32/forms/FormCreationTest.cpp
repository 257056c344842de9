/*
 * Tests what a form looks like and which player requests it has made once it is created from a
 * definition. Each test changes a few fields of plainDefinition() and opens the form through
 * TestApplication. It then reads the real window with Win32 calls, or the request lines that the
 * host recorded. Movies of version 10 and 6 take different routes to the player: the first goes
 * over from memory, the second through files in the application's folder.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "forms/Form.h"
#include "util/file/WholeFile.h"
#include "util/system/SystemHelper.h"
#include "util/text/WideCast.h"

namespace orv::test {
namespace {

// Compares whole lines, so the arguments must match as well as the request's name.
bool hasRequest(const TestApplication& app, const std::string& line) {
  for (const std::string& request : app.host.requests)
    if (request == line) return true;
  return false;
}

TEST(FormCreation, PlacesTheWindowAndFitsThePlayerToTheClientArea) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  const RECT frame = windowRect(windowOf(*form));
  EXPECT_EQ(frame.left, 50);
  EXPECT_EQ(frame.top, 60);
  RECT client;
  GetClientRect(windowOf(*form), &client);
  // The stored 300 x 200 is the size of the client area; the frame comes on top of it.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  RECT player;
  GetClientRect(playerOf(*form), &player);
  EXPECT_EQ(player.right, 300);
  EXPECT_EQ(player.bottom, 200);
  EXPECT_TRUE(form->isReady());
  EXPECT_EQ(form->getTitle(), u"Test form");
}

TEST(FormCreation, CentringAndPercentOfTheScreen) {
  if (GetSystemMetrics(SM_CXSCREEN) != 1024 || GetSystemMetrics(SM_CYSCREEN) != 768)
    GTEST_SKIP() << "the cases are worked out for a 1024 x 768 screen";
  TestApplication app;
  FormDefinition centred = plainDefinition();
  centred.windowStyle = 5;  // no frame: the window is the stored size
  centred.centred = true;
  centred.width = 800;
  centred.height = 600;
  Form* form = app.open(centred);
  ASSERT_NE(form, nullptr);
  // Half of what is left of the screen: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
  EXPECT_EQ(form->getX(), 112);
  EXPECT_EQ(form->getY(), 84);

  FormDefinition percent = plainDefinition();
  percent.windowStyle = 5;
  percent.sizeUnit = 1;
  percent.width = 50;
  percent.height = 10;
  percent.positionUnit = 1;
  percent.x = 33;
  percent.y = 0;
  form = app.open(percent);
  ASSERT_NE(form, nullptr);
  // Half of 1024 is 512, and the form comes out one pixel narrower. For x, 33 percent is 337.92,
  // and the fraction is dropped.
  EXPECT_EQ(form->getWidth(), 511);
  EXPECT_EQ(form->getX(), 337);
}

TEST(FormCreation, FrameStylesWithAndWithoutTheCaptionlessFlag) {
  // One row for each frame style and caption flag: bits that must be set, bits that must be clear,
  // and the expected tool-window bit.
  struct Case {
    std::int32_t frame;
    bool noCaption;
    DWORD present;
    DWORD absent;
    DWORD exPresent;
  };
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the captionless rows name the halves.
  // Most of them keep the border half; style 4 keeps the dialog frame instead, and style 5 has
  // neither.
  const Case cases[] = {
      {0, false, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_POPUP, 0},
      {0, true, WS_POPUP | WS_BORDER | WS_SYSMENU, WS_DLGFRAME | WS_THICKFRAME, 0},
      {1, false, WS_CAPTION | WS_THICKFRAME, WS_POPUP, 0},
      {1, true, WS_POPUP | WS_BORDER | WS_THICKFRAME, WS_DLGFRAME, 0},
      {2, false, WS_CAPTION, WS_THICKFRAME | WS_POPUP, WS_EX_TOOLWINDOW},
      {2, true, WS_POPUP | WS_BORDER, WS_DLGFRAME | WS_THICKFRAME, WS_EX_TOOLWINDOW},
      {3, false, WS_CAPTION | WS_THICKFRAME, WS_POPUP, WS_EX_TOOLWINDOW},
      {3, true, WS_POPUP | WS_BORDER | WS_THICKFRAME, WS_DLGFRAME, WS_EX_TOOLWINDOW},
      {4, false, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, 0},
      {4, true, WS_POPUP | WS_DLGFRAME, WS_BORDER | WS_SYSMENU, 0},
      {5, false, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
      {5, true, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
  };
  TestApplication app;
  for (const Case& c : cases) {
    FormDefinition definition = plainDefinition();
    definition.windowStyle = c.frame;
    definition.noCaption = c.noCaption;
    // Asked for in all rows, so that style 4 shows it leaves the boxes out even when the
    // definition wants them.
    definition.minimizeBox = definition.maximizeBox = true;
    Form* form = app.open(definition);
    ASSERT_NE(form, nullptr);
    const DWORD style = GetWindowLongW(windowOf(*form), GWL_STYLE);
    const DWORD exStyle = GetWindowLongW(windowOf(*form), GWL_EXSTYLE);
    EXPECT_EQ(style & c.present, c.present) << c.frame << " captionless " << c.noCaption;
    EXPECT_EQ(style & c.absent, 0u) << c.frame << " captionless " << c.noCaption;
    // An equality, so a tool-window bit that should not be there fails too.
    EXPECT_EQ(exStyle & WS_EX_TOOLWINDOW, c.exPresent) << c.frame;
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
  }
}

TEST(FormCreation, StartStatesAndTopmost) {
  TestApplication app;
  FormDefinition maximised = plainDefinition();
  maximised.initialState = 2;
  Form* form = app.open(maximised);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(IsZoomed(windowOf(*form)));
  // The state is reported as a short word, here for a form that was never shown at its normal size
  // by the test.
  EXPECT_EQ(form->getWindowState(), u"max");

  FormDefinition minimised = plainDefinition();
  minimised.initialState = 1;
  // Combined with the minimised start, to show that the one does not cancel the other.
  minimised.topmost = true;
  form = app.open(minimised);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(IsIconic(windowOf(*form)));
  EXPECT_TRUE(GetWindowLongW(windowOf(*form), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(form->isTopmost());

  FormDefinition hidden = plainDefinition();
  hidden.visible = false;
  form = app.open(hidden);
  // A hidden form still counts as opened; it just has no visible window.
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(windowOf(*form)));
}

TEST(FormCreation, KioskMainFormCoversTheScreen) {
  TestApplication app;
  // Has to be set before the form is opened, since the form is laid out on creation. The stored
  // position and size then give way to the whole screen.
  app.kiosk = true;
  FormDefinition definition = plainDefinition();
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  const RECT frame = windowRect(windowOf(*form));
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(frame.bottom, GetSystemMetrics(SM_CYSCREEN));
  // Masks both caption halves along with the popup bit, so a leftover border fails the comparison.
  EXPECT_EQ(
      static_cast<DWORD>(GetWindowLongW(windowOf(*form), GWL_STYLE)) & (WS_POPUP | WS_CAPTION),
      static_cast<DWORD>(WS_POPUP));
}

TEST(FormCreation, RecentMoviesArePlayedFromMemory) {
  TestApplication app;
  FormDefinition definition = plainDefinition(10);
  definition.scaleToWindow = true;
  definition.keepAspectRatio = true;
  ASSERT_NE(app.open(definition), nullptr);
  const std::string base = "putBase " + narrow(SystemHelper::instance().currentDirectory());
  // The order matters as well as the content; 12 is the size in bytes of the stored movie.
  const std::vector<std::string> expected = {"createPlayerWindow",    "putWMode opaque",
                                             "setPassRightButton on", base,
                                             "putMovieFromMemory 12", "putScale ShowAll"};
  std::vector<std::string> seen;
  for (const std::string& request : app.host.requests)
    if (request.rfind("setVariable", 0) != 0) seen.push_back(request);
  EXPECT_EQ(seen, expected);
}

std::string fileText(const std::u16string& path) {
  std::vector<std::uint8_t> bytes;
  file::readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(FormCreation, OldMoviesGoThroughTheLoader) {
  TestApplication app;
  FormDefinition definition = plainDefinition(6);
  definition.backgroundColour = 0x112233;
  ASSERT_NE(app.open(definition), nullptr);
  // The file names count from 1 while the name inside the loader holds the id itself, so id 0
  // gives ~swd1 and 000000.
  const std::u16string loaderPath = app.folder + u"\\~swd1.swf";
  const std::string movie = fileText(app.folder + u"\\~swd1.dat");
  ASSERT_EQ(movie.size(), 12u);
  // The fourth byte of an SWF file is its version.
  EXPECT_EQ(movie[3], 8) << "the movie is raised to version 8";
  EXPECT_EQ(fileText(loaderPath), "FWS loader for ~swd000000.dat");
  EXPECT_TRUE(hasRequest(app, "putMovie " + narrow(loaderPath)));
  EXPECT_TRUE(hasRequest(app, "putScale NoScale"));
  // Red and blue change places on the way to the player: 0x112233 arrives as 332211.
  EXPECT_TRUE(hasRequest(app, "putBackgroundColor 332211"));

  // A form with id 7 names its files 8 and finds itself as 000007.
  Form seventh(app, 7, nullptr, GetModuleHandleW(nullptr));
  FormDefinition another = plainDefinition(7);
  ASSERT_TRUE(seventh.create(GetModuleHandleW(nullptr), another, app.folder));
  EXPECT_EQ(fileText(app.folder + u"\\~swd8.swf"), "FWS loader for ~swd000007.dat");
  EXPECT_EQ(fileText(app.folder + u"\\~swd8.dat")[3], 8);
}

TEST(FormCreation, ShapedFormWithoutBitmapAndUnreadableMovieFail) {
  TestApplication app;
  FormDefinition shaped = plainDefinition();
  // This form type takes its outline from a bitmap, and the definition has none.
  shaped.formType = 2;
  EXPECT_EQ(app.open(shaped), nullptr);

  FormDefinition noMovie = plainDefinition();
  noMovie.storedMovie.clear();
  Form* created = app.open(noMovie);
  EXPECT_EQ(created, nullptr);
  // The form that failed stays in the application's list, but must not claim to be ready.
  EXPECT_FALSE(app.forms.back()->isReady());
}

TEST(FormCreation, ExternalResourcesComeFromTheCurrentFolder) {
  TestApplication app;
  // Not created, just constructed: that alone must install the resource handler in the host.
  Form form(app, 0, nullptr, GetModuleHandleW(nullptr));
  ASSERT_TRUE(app.host.resourceHandler);
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  // The current folder belongs to the whole process, so the old one is put back at the end.
  ASSERT_TRUE(SetCurrentDirectoryW(text::wide(app.folder)));
  ASSERT_TRUE(file::writeWholeFile(app.folder + u"\\pic.bin", "abc", 3));

  std::vector<std::uint8_t> contents;
  // The host name orv marks a local resource; the rest of the address is looked up in the current
  // folder.
  EXPECT_TRUE(app.host.resourceHandler(u"http://orv/pic.bin", contents));
  EXPECT_EQ(std::string(contents.begin(), contents.end()), "abc");
  contents.clear();
  EXPECT_TRUE(form.resolveExternalResource(u"pic.bin", contents));
  EXPECT_EQ(contents.size(), 3u);
  EXPECT_FALSE(app.host.resourceHandler(u"http://orv/missing.bin", contents));
  // The same file name under another host is turned down, although pic.bin is there.
  EXPECT_FALSE(app.host.resourceHandler(u"http://example.com/pic.bin", contents));
  SetCurrentDirectoryW(previous);
}

}  // namespace
}  // namespace orv::test
