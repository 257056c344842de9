/*
 * Builds small bitmaps in memory, shows them through a splash window, and checks its geometry,
 * painting and lifetime along with the SplashClosed event that follows. Most event tests call
 * runSplash, which returns once the splash has closed, then play the movie's part by dispatching
 * its commands and pump messages until the event arrives. Delivery is judged from the requests
 * recorded by the host, so the order of dispatching, pumping and clearing that record matters.
 */
#include <gtest/gtest.h>

#include "MainFormTest.h"
#include "app/SplashWindow.h"

namespace orv::test {
namespace {

// Writes the low byte first, as BMP headers need, whatever the byte order of the host. The caller
// must have sized the buffer to hold at + 3. For an indexed picture the pixel offset 62 becomes 3E
// 00 00 00.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int shift = 0; shift < 4; ++shift) bytes[at + shift] = (value >> (8 * shift)) & 0xFF;
}

// A BMP file of one colour: 24 bits without a table, or 8 bits with a
// two-entry table whose entry 1 is the colour.
Bytes solidBmp(std::int32_t width, std::int32_t height, COLORREF colour, bool indexed) {
  const std::uint32_t bits = indexed ? 8 : 24;
  const std::uint32_t table = indexed ? 8 : 0;
  // Rows are padded to a multiple of four bytes: 30 pixels take 90 bytes at 24 bits and become 92,
  // while at 8 bits 30 become 32.
  const std::size_t row = (width * bits / 8 + 3) / 4 * 4;
  Bytes file(54 + table + row * height, 0);
  file[0] = 'B';
  file[1] = 'M';
  put32(file, 10, 54 + table);
  put32(file, 14, 40);
  put32(file, 18, width);
  put32(file, 22, height);
  file[26] = 1;
  file[28] = static_cast<std::uint8_t>(bits);
  if (indexed) {
    put32(file, 46, 2);
    // Table entries are four bytes in blue, green, red order, so entry 1 starts at 54 + 4. Entry 0
    // stays black, which would expose a reader that ignores the indices.
    file[58] = GetBValue(colour);
    file[59] = GetGValue(colour);
    file[60] = GetRValue(colour);
  }
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t* pixel = &file[54 + table + y * row + x * bits / 8];
      if (indexed) {
        pixel[0] = 1;
      } else {
        pixel[0] = GetBValue(colour);
        pixel[1] = GetGValue(colour);
        pixel[2] = GetRValue(colour);
      }
    }
  }
  return file;
}

class Splash : public MainFormTest {
 protected:
  // GoogleTest builds a new fixture for each test, so no splash carries over from one to the next.
  SplashWindow splash;
};

TEST_F(Splash, CentredTopmostAndPainted) {
  // The expected origins hold for this screen size alone: (1024 - 300) / 2 is 362 and (768 - 200)
  // / 2 is 284.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(centredOrigin(1024, 300), 362);
  EXPECT_EQ(centredOrigin(768, 200), 284);
  for (const bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "colour table" : "no colour table");
    const COLORREF colour = RGB(200, 30, 90);
    ASSERT_TRUE(splash.show(solidBmp(30, 20, colour, indexed), 60000, windowOf(main()),
                            GetModuleHandleW(nullptr), 362, 284, 300, 200, &main()));
    const RECT frame = windowRect(splash.window());
    EXPECT_EQ(frame.left, 362);
    EXPECT_EQ(frame.top, 284);
    EXPECT_EQ(frame.right - frame.left, 300);
    EXPECT_EQ(frame.bottom - frame.top, 200);
    EXPECT_TRUE(GetWindowLongW(splash.window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Forces any pending paint to happen now; without it GetPixel could read the window before the
    // picture is drawn. The point tested is the window's centre, which an unstretched 30 by 20
    // picture at the corner would not reach.
    UpdateWindow(splash.window());
    HDC dc = GetDC(splash.window());
    EXPECT_EQ(GetPixel(dc, 150, 100), colour) << "the picture is stretched over the window";
    ReleaseDC(splash.window(), dc);
    splash.destroy();
    EXPECT_EQ(splash.window(), nullptr);
  }
}

// The splash closes while its form is made, before the form's movie is up:
// the event waits until the movie's library has announced itself and the
// announcing call has returned.
TEST_F(Splash, SplashClosedWaitsUntilTheMovieCanTakeIt) {
  const DWORD start = GetTickCount();
  ASSERT_TRUE(runSplash(splash, solidBmp(4, 4, RGB(0, 0, 255), false), 0, 300, 200, main(),
                        GetModuleHandleW(nullptr)));
  EXPECT_LT(GetTickCount() - start, 1000u) << "duration 0 closes on the first tick";
  EXPECT_EQ(splash.window(), nullptr);
  EXPECT_TRUE(app.host.requestsWith("SplashClosed").empty()) << "no library has announced itself yet";

  app.registryOfForms.dispatchCommand(u"orv.initforms", u"0", u"");
  EXPECT_TRUE(app.host.requestsWith("SplashClosed").empty()) << "not inside the announcing call";
  ASSERT_TRUE(pumpUntil([&] { return !app.handlerArguments("onSplashClosed").empty(); }, 1000));
  EXPECT_EQ(app.handlerArguments("onSplashClosed"), std::vector<std::string>{""});
  EXPECT_EQ(app.host.requestsWith("SplashClosed!}}v{}!Application").size(), 1u);

  // The movie is up now, so a later splash's event goes at once.
  app.host.requests.clear();
  const DWORD longer = GetTickCount();
  ASSERT_TRUE(runSplash(splash, solidBmp(4, 4, RGB(0, 0, 255), false), 200, 300, 200, main(),
                        GetModuleHandleW(nullptr)));
  // The 10 ms of slack allows for the coarse steps of GetTickCount. The unsigned difference stays
  // right even if the counter wraps.
  EXPECT_GE(GetTickCount() - longer, 190u);
  EXPECT_EQ(app.handlerArguments("onSplashClosed").size(), 1u);
  // Pumping on would bring out a second, queued delivery.
  pumpFor(100);
  EXPECT_EQ(app.handlerArguments("onSplashClosed").size(), 1u);
}

TEST_F(Splash, AnActionScript3MovieGetsTheHandlerThroughItsCallback) {
  ASSERT_TRUE(runSplash(splash, solidBmp(4, 4, RGB(0, 0, 255), false), 0, 300, 200, main(),
                        GetModuleHandleW(nullptr)));
  // Its library sends the form list, then switches the form in the same
  // script; the event waits for both.
  app.registryOfForms.dispatchCommand(u"orv.initforms", u"0", u"");
  // Nothing is pumped between the two commands, so an event sent during the first would take the
  // wrong route and fail the checks below.
  app.registryOfForms.dispatchCommand(u"orv.flash9ready", u"0", u"");
  ASSERT_TRUE(pumpUntil([&] { return !app.host.requestsWith("SplashClosed").empty(); }, 1000));
  EXPECT_EQ(app.host.requestsWith("ORVAS3EVENTCALLBACK\"><arguments><string>onSplashClosed!}}v{}!<")
                .size(),
            1u);
  EXPECT_TRUE(app.handlerArguments("onSplashClosed").empty());
  EXPECT_EQ(app.host.requestsWith("SplashClosed!}}v{}!Application").size(), 1u);
}

// A newer movie without a library never announces itself; it gets the event
// once it has had its time to start, and start-up never waited for it.
TEST_F(Splash, AMovieThatNeverAnnouncesItselfGetsTheEventAfterADeadline) {
  ASSERT_TRUE(runSplash(splash, solidBmp(4, 4, RGB(0, 0, 255), false), 0, 300, 200, main(),
                        GetModuleHandleW(nullptr)));
  const DWORD closed = GetTickCount();
  // The 10000 ms is just the limit for giving up; the lower bound below shows that the event was
  // held back.
  ASSERT_TRUE(pumpUntil([&] { return !app.handlerArguments("onSplashClosed").empty(); }, 10000));
  EXPECT_GE(GetTickCount() - closed, 1500u);
  pumpFor(300);
  EXPECT_EQ(app.handlerArguments("onSplashClosed").size(), 1u);
  EXPECT_EQ(app.host.requestsWith("SplashClosed!}}v{}!Application").size(), 1u);
}

TEST_F(Splash, NoPictureNoSplash) {
  Bytes notBmp = solidBmp(4, 4, 0, false);
  notBmp[0] = 'X';
  EXPECT_FALSE(runSplash(splash, notBmp, 0, 300, 200, main(), GetModuleHandleW(nullptr)));
  Bytes truncated = solidBmp(4, 4, 0, false);
  // A 4-pixel row is exactly 12 bytes with no padding, so cutting the 102-byte file to 101 loses
  // real pixel data.
  truncated.resize(truncated.size() - 1);
  EXPECT_FALSE(runSplash(splash, truncated, 0, 300, 200, main(), GetModuleHandleW(nullptr)));
  // A splash that was never shown must not report that it closed.
  EXPECT_TRUE(app.host.requests.empty());
}

TEST_F(Splash, OnlyATransparentMainFormAsksForIt) {
  EXPECT_EQ(app.splashesShown, 0) << "the opaque main form of SetUp";
  // A separate application is needed because the fixture's own already has its main form; here the
  // first form opened takes that role.
  TestApplication other;
  FormDefinition transparent = plainDefinition();
  transparent.formType = 3;
  ASSERT_NE(other.open(transparent), nullptr);
  EXPECT_EQ(other.splashesShown, 1);
  FormDefinition secondary = plainDefinition();
  secondary.formType = 3;
  ASSERT_NE(other.open(secondary), nullptr);
  EXPECT_EQ(other.splashesShown, 1);
}

}  // namespace
}  // namespace orv::test
