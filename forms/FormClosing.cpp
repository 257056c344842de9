// The fade thread, hiding, showing, closing and destroying a form.
// The multimedia header needs the window system's first.
// clang-format off
#include "forms/Form.h"
#include <mmsystem.h>
// clang-format on

#include "bridge/ModuleRegistry.h"
#include "forms/WindowMap.h"

namespace orv {
namespace {

constexpr DWORD kFadePassMilliseconds = 10;
constexpr DWORD kFadeThreadGraceMilliseconds = 10000;

// Waits for the thread while serving the messages other threads send to this
// one: the fade thread may itself be waiting inside such a message (hiding
// the window, a player request), and a plain wait would then only end after
// the full grace time by force.
bool waitServingSentMessages(HANDLE thread, DWORD timeout) {
  const DWORD start = GetTickCount();
  while (true) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeout) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &thread, timeout - elapsed, QS_SENDMESSAGE, 0);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

bool Form::startFadeThread() {
  quitEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!quitEvent_) return false;
  fadeThread_ = CreateThread(nullptr, 0, fadeThreadMain, this, 0, &fadeThreadId_);
  return fadeThread_ != nullptr;
}

void Form::stopFadeThread() {
  if (quitEvent_) SetEvent(quitEvent_);
  if (fadeThread_) {
    if (!waitServingSentMessages(fadeThread_, kFadeThreadGraceMilliseconds)) {
      DWORD status = 0;
      GetExitCodeThread(fadeThread_, &status);
      TerminateThread(fadeThread_, status);
    }
    CloseHandle(fadeThread_);
    fadeThread_ = nullptr;
    fadeThreadId_ = 0;
  }
  if (quitEvent_) {
    CloseHandle(quitEvent_);
    quitEvent_ = nullptr;
  }
}

DWORD WINAPI Form::fadeThreadMain(LPVOID form) {
  static_cast<Form*>(form)->runFadeThread();
  return 0;
}

// The alpha moves by one unit per elapsed interval, so a fade from 0 to 255
// takes 255 intervals. An interval of 0 (or less) would divide by zero: such a
// fade completes at once.
void Form::runFadeThread() {
  bool inStarted = false;
  bool inDone = false;
  bool outStarted = false;
  bool outDone = false;
  DWORD accumulator = 0;
  DWORD mark = 0;
  const auto elapsedSteps = [&]() -> std::int32_t {
    const DWORD now = timeGetTime();
    accumulator += now - mark;
    mark = now;
    if (fadeInterval_ <= 0) return 256;
    const auto interval = static_cast<DWORD>(fadeInterval_);
    if (accumulator < interval) return 0;
    const DWORD steps = accumulator / interval;
    accumulator -= steps * interval;
    return static_cast<std::int32_t>(steps > 256 ? 256 : steps);
  };

  while (WaitForSingleObject(quitEvent_, 0) == WAIT_TIMEOUT) {
    if (ready_ && fadeIn_ && !inDone) {
      if (!inStarted) {
        mark = timeGetTime();
        inStarted = true;
      }
      if (const std::int32_t steps = elapsedSteps()) {
        std::int32_t alpha = currentAlpha_ + steps;
        if (alpha > alpha_ || fadeInterval_ <= 0) {
          alpha = alpha_;
          inDone = true;
        }
        currentAlpha_ = alpha;
        applyAlpha(alpha);
      }
    }
    if (ready_ && fadeOut_ && closeRequested_ && !outDone) {
      if (!outStarted) {
        mark = timeGetTime();
        accumulator = 0;
        outStarted = true;
      }
      if (const std::int32_t steps = elapsedSteps()) {
        std::int32_t alpha = currentAlpha_ - steps;
        if (alpha < 0 || fadeInterval_ <= 0) {
          // Back at full alpha for a later showing, but hidden.
          alpha = alpha_;
          outDone = true;
          hideFormWindow();
        }
        currentAlpha_ = alpha;
        applyAlpha(alpha);
        if (outDone && isMainForm()) {
          finished_ = true;
          // The message loop looks at the flag after each message: give it
          // one, so that it does not wait for an unrelated one.
          PostMessageW(formWindow_, WM_NULL, 0, 0);
        }
      }
    }
    if (WaitForSingleObject(quitEvent_, kFadePassMilliseconds) != WAIT_TIMEOUT) break;
  }
}

// The host window of a transparent form shows nothing: its player popup is
// what the user sees, so it is hidden with the host.
void Form::hideFormWindow() {
  ShowWindow(formWindow_, SW_HIDE);
  if (transparent_ && playerWindow_) ShowWindow(playerWindow_, SW_HIDE);
}

void Form::requestClose() {
  if (!isMainForm()) {
    hideFormWindow();
  } else if (fadeOut_) {
    closeRequested_ = true;
  } else {
    finished_ = true;
    hideFormWindow();
  }
}

bool Form::close() {
  if (isMainForm()) {
    requestClose();
    return true;
  }
  hideFormWindow();
  application_.registry().removeForm(id_);
  destroyWindows();
  return true;
}

bool Form::hide() {
  ShowWindow(formWindow_, SW_HIDE);
  return ShowWindow(playerWindow_, SW_HIDE) != 0;
}

bool Form::show() {
  ShowWindow(formWindow_, SW_SHOW);
  return ShowWindow(playerWindow_, SW_SHOW) != 0;
}

std::u16string Form::showModal() {
  application_.modalResult().clear();
  show();
  MSG message;
  while (formWindow_ && IsWindowVisible(formWindow_)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The application is quitting: leave the request for its own loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return application_.modalResult();
}

void Form::destroyWindows() {
  stopFadeThread();
  ready_ = false;
  if (subclassedWindow_) {
    windowmap::remove(subclassedWindow_);
    if (previousPlayerProc_ && IsWindow(subclassedWindow_)) {
      SetWindowLongPtrW(subclassedWindow_, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(previousPlayerProc_));
    }
    subclassedWindow_ = nullptr;
    previousPlayerProc_ = nullptr;
  }
  if (playerWindow_) DestroyWindow(playerWindow_);
  playerWindow_ = nullptr;
  if (formWindow_) DestroyWindow(formWindow_);
  formWindow_ = nullptr;
}

}  // namespace orv
