#pragma once

#include <windows.h>

#include <cstdint>

#include "forms/BitmapHolder.h"
#include "project/Bytes.h"

namespace orv {

class Form;

// A picture shown on its own topmost window for a fixed time while the main
// form is made. When the time is up the window hides and the owner form
// raises SplashClosed, into its movie as soon as the movie can take it.
// UI thread only.
class SplashWindow {
 public:
  static constexpr wchar_t kWindowClass[] = L"ORVVORN3SPLASHWINDOW";
  static constexpr UINT_PTR kTimerId = 0x3333;
  static constexpr UINT kTimerPeriod = 20;

  SplashWindow() = default;
  SplashWindow(const SplashWindow&) = delete;
  SplashWindow& operator=(const SplashWindow&) = delete;
  ~SplashWindow() { destroy(); }

  // False, with nothing shown, when the picture is not a BMP file or the
  // window cannot be made.
  bool show(const Bytes& picture, std::int32_t duration, HWND owner, HINSTANCE instance,
            std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Form* ownerForm);
  void tick();
  void destroy();

  bool isClosed() const { return closed_; }
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint();

  BitmapHolder picture_;
  HWND window_ = nullptr;
  std::int32_t duration_ = 0;
  std::int32_t elapsed_ = 0;
  DWORD lastTick_ = 0;
  Form* ownerForm_ = nullptr;
  bool closed_ = false;
};

// The left or top at which a side of `size` is centred on a screen side.
constexpr std::int32_t centredOrigin(std::int32_t screen, std::int32_t size) {
  return screen / 2 - size / 2;
}

// Shows the splash centred on the screen and waits, serving the thread's
// messages, until it has closed; then releases it. False when no splash
// could be shown (start-up then goes on at once).
bool runSplash(SplashWindow& splash, const Bytes& picture, std::int32_t duration,
               std::int32_t width, std::int32_t height, Form& owner, HINSTANCE instance);

}  // namespace orv
