#include "app/SplashWindow.h"

#include <mmsystem.h>

#include "forms/Form.h"

namespace orv {
namespace {

bool registerSplashClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = SplashWindow::kWindowClass;
  // A class left from an earlier splash of the run serves again.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool SplashWindow::show(const Bytes& picture, std::int32_t duration, HWND owner, HINSTANCE instance,
                        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        Form* ownerForm) {
  destroy();
  if (!registerSplashClass(instance, &SplashWindow::windowProc)) return false;
  if (!picture_.loadFromBmp(picture)) return false;
  window_ = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, x, y, width, height, owner, nullptr,
                            instance, this);
  if (!window_) {
    picture_.release();
    return false;
  }
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ownerForm_ = ownerForm;
  duration_ = duration;
  elapsed_ = 0;
  ShowWindow(window_, SW_SHOW);
  SetTimer(window_, kTimerId, kTimerPeriod, nullptr);
  lastTick_ = timeGetTime();
  return true;
}

void SplashWindow::tick() {
  if (closed_) return;
  const DWORD now = timeGetTime();
  elapsed_ += static_cast<std::int32_t>(now - lastTick_);
  lastTick_ = now;
  if (duration_ >= elapsed_) return;
  ShowWindow(window_, SW_HIDE);
  KillTimer(window_, kTimerId);
  if (ownerForm_) ownerForm_->raiseSplashClosed();
  closed_ = true;
}

void SplashWindow::destroy() {
  picture_.release();
  if (window_) {
    KillTimer(window_, kTimerId);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  window_ = nullptr;
  closed_ = false;
}

void SplashWindow::paint() {
  PAINTSTRUCT painting;
  BeginPaint(window_, &painting);
  HDC windowDc = GetDC(window_);
  HDC memory = CreateCompatibleDC(windowDc);
  HGDIOBJ previous = SelectObject(memory, picture_.handle());
  RECT client = {};
  GetClientRect(window_, &client);
  StretchBlt(windowDc, 0, 0, client.right, client.bottom, memory, 0, 0, picture_.width(),
             picture_.height(), SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(window_, windowDc);
  EndPaint(window_, &painting);
}

LRESULT CALLBACK SplashWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* splash = reinterpret_cast<SplashWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (splash && message == WM_PAINT) {
    splash->paint();
    return 0;
  }
  if (splash && message == WM_TIMER && wParam == kTimerId) splash->tick();
  return DefWindowProcW(window, message, wParam, lParam);
}

bool runSplash(SplashWindow& splash, const Bytes& picture, std::int32_t duration,
               std::int32_t width, std::int32_t height, Form& owner, HINSTANCE instance) {
  const std::int32_t x = centredOrigin(GetSystemMetrics(SM_CXSCREEN), width);
  const std::int32_t y = centredOrigin(GetSystemMetrics(SM_CYSCREEN), height);
  if (!splash.show(picture, duration, static_cast<HWND>(owner.getWindow()), instance, x, y, width,
                   height, &owner)) {
    return false;
  }
  while (!splash.isClosed()) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        // A quit request belongs to the main loop, which must still see it.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(0);
  }
  Sleep(25);
  splash.destroy();
  Sleep(25);
  return true;
}

}  // namespace orv
