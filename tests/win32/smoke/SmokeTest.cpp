#include <gtest/gtest.h>
#include <windows.h>

#include "util/text/WideCast.h"

// The test run really is on Win32: a window can be created and destroyed.
TEST(Win32Environment, CreatesAWindow) {
  HWND window = CreateWindowExW(0, L"STATIC", orv::text::wide(u"smoke"), WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(DestroyWindow(window));
}
