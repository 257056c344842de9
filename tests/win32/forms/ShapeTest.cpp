/*
 * Tests how a form is cut to the outline of a bitmap, and how alpha and the transparent mode act
 * on real windows. Small pictures are built in memory, and the regions made from them are measured
 * by bounding box, area and single points. The later tests open forms through TestApplication and
 * read the result back from Windows or from the recording player host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "BitmapFiles.h"
#include "TestApplication.h"
#include "forms/FormFlags.h"
#include "util/file/WholeFile.h"

namespace orv::test {
namespace {

// Black except for a white square over x 20 to 29 and y 30 to 39, so its outline has the box 20,
// 30, 30, 40 and an area of 100.
Bytes whiteSquare() {
  return bitmapFile(100, 100, [](int x, int y) {
    return x >= 20 && x < 30 && y >= 30 && y < 40 ? 0xFFFFFFu : 0u;
  });
}

// The pixels a region covers, counted from its rectangles.
long regionArea(HRGN region) {
  // The first call, without a buffer, only returns the size needed. Region rectangles do not
  // overlap and exclude their right and bottom edges, so the sum counts each pixel once.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<std::uint8_t> data(size);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  GetRegionData(region, size, header);
  const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
  long area = 0;
  for (DWORD index = 0; index < header->rdh.nCount; ++index)
    area += (rects[index].right - rects[index].left) * (rects[index].bottom - rects[index].top);
  return area;
}

// Needs a complete BMP file: the info header directly follows the file header, and the pixels
// start at bfOffBits. The caller owns the bitmap and must delete it.
HBITMAP bitmapFrom(const Bytes& file) {
  const auto* header = reinterpret_cast<const BITMAPFILEHEADER*>(file.data());
  const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + sizeof(BITMAPFILEHEADER));
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                                  file.data() + header->bfOffBits, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(ShapeRegion, WhiteSquareIsTheOutline) {
  HBITMAP bitmap = bitmapFrom(whiteSquare());
  HRGN region = Form::regionFromBitmap(bitmap, 0, 0);
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 40);
  EXPECT_EQ(regionArea(region), 100);
  DeleteObject(region);

  // The offsets move the outline: 20 + 5 = 25 and 30 - 3 = 27.
  region = Form::regionFromBitmap(bitmap, 5, -3);
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 25);
  EXPECT_EQ(box.top, 27);
  DeleteObject(region);
  DeleteObject(bitmap);
}

// An all-black bitmap gives a region that exists but is empty; a null bitmap gives no region. A
// pixel one step from black already belongs to the outline.
TEST(ShapeRegion, BlackIsTheOnlyCutColour) {
  HBITMAP black = bitmapFrom(bitmapFile(8, 8, [](int, int) { return 0u; }));
  HRGN empty = Form::regionFromBitmap(black, 0, 0);
  ASSERT_NE(empty, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(empty);
  DeleteObject(black);

  HBITMAP almost =
      bitmapFrom(bitmapFile(8, 8, [](int x, int y) { return x == 3 && y == 4 ? 0x010000u : 0u; }));
  HRGN one = Form::regionFromBitmap(almost, 0, 0);
  EXPECT_TRUE(PtInRegion(one, 3, 4));
  EXPECT_EQ(regionArea(one), 1);
  DeleteObject(one);
  DeleteObject(almost);
  EXPECT_EQ(Form::regionFromBitmap(nullptr, 0, 0), nullptr);
}

TEST(ShapeRegion, ManyRunsAreJoinedAcrossFlushes) {
  // A checkerboard: 50 runs in each of 100 rows, so 5,000 runs in three parts.
  HBITMAP board =
      bitmapFrom(bitmapFile(100, 100, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; }));
  HRGN region = Form::regionFromBitmap(board, 0, 0);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(regionArea(region), 5000);
  EXPECT_TRUE(PtInRegion(region, 1, 0));
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  // 98 + 99 is odd, so this pixel is white; it lies in the last row and would be missing if the
  // final part were not joined.
  EXPECT_TRUE(PtInRegion(region, 98, 99));
  DeleteObject(region);
  DeleteObject(board);
}

TEST(ShapeBitmap, OnlyWholeBmpDataLoads) {
  TestApplication app;
  Form form(app, 0, nullptr, GetModuleHandleW(nullptr));
  EXPECT_TRUE(form.loadShapeBitmap(whiteSquare()));
  // Three ways to fail: a wrong signature, good headers with half of the file gone, and a
  // signature with nothing behind it.
  Bytes notBmp = whiteSquare();
  notBmp[0] = 'X';
  EXPECT_FALSE(form.loadShapeBitmap(notBmp));
  Bytes truncated = whiteSquare();
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(form.loadShapeBitmap(truncated));
  EXPECT_FALSE(form.loadShapeBitmap(Bytes{'B', 'M'}));
}

TEST(Shapes, SetShapeAtMovesTheOutline) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  definition.windowStyle = 5;
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  const std::u16string path = app.folder + u"\\shape.bmp";
  ASSERT_TRUE(file::writeWholeFile(path, whiteSquare()));

  EXPECT_TRUE(form->setShapeAt(u"5", u"-3", path));
  EXPECT_TRUE(form->flags() & formflag::kShapedWindow);
  // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
  // has none.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(windowOf(*form), region), ERROR);
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 25);
  EXPECT_EQ(box.top, 27);
  EXPECT_EQ(box.right, 35);
  EXPECT_EQ(box.bottom, 37);

  EXPECT_FALSE(form->setShape(app.folder + u"\\missing.bmp"));
  EXPECT_TRUE(form->flags() & formflag::kShapedWindow) << "a missing file changes nothing";

  form->removeShape();
  EXPECT_FALSE(form->flags() & formflag::kShapedWindow);
  EXPECT_EQ(GetWindowRgn(windowOf(*form), region), ERROR);
  DeleteObject(region);
}

TEST(Shapes, ShapedFormIsCutAtCreation) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  definition.formType = 2;
  definition.setShapeBitmap(whiteSquare());
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  // The mask includes WS_CAPTION, so equality with WS_POPUP also proves that there is no caption.
  EXPECT_EQ(
      static_cast<DWORD>(GetWindowLongW(windowOf(*form), GWL_STYLE)) & (WS_POPUP | WS_CAPTION),
      static_cast<DWORD>(WS_POPUP));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(windowOf(*form), region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 25, 35));
  EXPECT_FALSE(PtInRegion(region, 5, 5));
  DeleteObject(region);
}

TEST(Shapes, SetAlphaKeepsTheLowByte) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->setAlpha(u"300"));
  BYTE alpha = 0;
  DWORD how = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(windowOf(*form), nullptr, &alpha, &how));
  // 300 is 0x12C, and its low byte 0x2C is 44.
  EXPECT_EQ(alpha, 44);
  EXPECT_TRUE(how & LWA_ALPHA);
}

// The host window is layered with alpha 0, so what shows is the topmost player window it owns,
// which moves along with it. An alpha of 300 is clamped to 255 when it comes from the definition,
// but setAlpha keeps its low byte, 44.
TEST(Transparent, HostWindowIsInvisibleAndThePlayerFollowsIt) {
  TestApplication app;
  FormDefinition definition = plainDefinition();
  definition.formType = 3;
  definition.alpha = 300;
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isTransparent());
  HWND host = windowOf(*form);
  HWND player = playerOf(*form);
  EXPECT_TRUE(GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_LAYERED);
  // Starts at 1 so that a failed call cannot pass for an alpha of 0.
  BYTE alpha = 1;
  GetLayeredWindowAttributes(host, nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(GetWindow(player, GW_OWNER), host);
  EXPECT_TRUE(GetWindowLongW(player, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(app.host.lastAlpha, 255) << "the alpha is clamped before it is applied";

  MoveWindow(host, 120, 130, 300, 200, TRUE);
  const RECT moved = windowRect(player);
  EXPECT_EQ(moved.left, 120);
  EXPECT_EQ(moved.top, 130);

  form->setAlpha(u"300");
  EXPECT_EQ(app.host.lastAlpha, 44);
}

// The main form is opened first, so the overlay gets a later id and counts as secondary.
TEST(Transparent, ClosingASecondaryFormHidesWhatShowsIt) {
  TestApplication app;
  FormDefinition main = plainDefinition();
  ASSERT_NE(app.open(main), nullptr);
  FormDefinition definition = plainDefinition();
  definition.name = u"overlay";
  definition.formType = 3;
  Form* form = app.open(definition);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(IsWindowVisible(playerOf(*form)));
  SendMessageW(playerOf(*form), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(playerOf(*form)));
  form->show();
  EXPECT_TRUE(IsWindowVisible(playerOf(*form)));
}

TEST(Transparent, FailsWithoutLayeredSupport) {
  TestApplication app;
  app.host.transparencyAvailable = false;
  FormDefinition definition = plainDefinition();
  definition.formType = 3;
  EXPECT_EQ(app.open(definition), nullptr);
}

}  // namespace
}  // namespace orv::test
