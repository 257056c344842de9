// The procedure in front of the player's input window: closing keys, mouse
// buttons by their modes and dragging the form with the mouse.
#include "forms/Form.h"
#include "forms/WindowMap.h"
#include "util/diagnostics/Diagnostics.h"
#include "util/text/Number.h"

namespace orv {
namespace {

bool isButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

bool isButtonUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
}

// The default stands for WM_RBUTTONUP, so this may be called only with the six button messages.
const char16_t* buttonMessageName(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return u"WM_LBUTTONDOWN";
    case WM_MBUTTONDOWN:
      return u"WM_MBUTTONDOWN";
    case WM_RBUTTONDOWN:
      return u"WM_RBUTTONDOWN";
    case WM_LBUTTONUP:
      return u"WM_LBUTTONUP";
    case WM_MBUTTONUP:
      return u"WM_MBUTTONUP";
    default:
      return u"WM_RBUTTONUP";
  }
}

// The coordinates are signed. While the mouse is captured it can be left of or above the window,
// and 0xFFFB must then read as -5, not 65531.
POINT clientPoint(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

LRESULT CALLBACK Form::playerSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* form = windowmap::find(window);
  // Without a form there is no previousPlayerProc_ to call, so a window not in the map gets the
  // default handling.
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  return form->handlePlayerMessage(window, message, wParam, lParam);
}

LRESULT Form::passToPlayer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The earlier procedure has to be called through CallWindowProcW, since the stored value may be
  // a handle and not a plain function address.
  return previousPlayerProc_ ? CallWindowProcW(previousPlayerProc_, window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
}

void Form::checkScreensaverExit(UINT message) {
  if (!application_.isScreensaverMode()) return;
  bool leaves = false;
  if (message == WM_KEYDOWN) {
    leaves = exitRule_.keyDown();
  } else if (message == WM_MOUSEMOVE && exitRule_.mouseMoveExits()) {
    // The position is taken from the screen and not from lParam, so it does not depend on where
    // the window lies.
    POINT cursor;
    leaves = GetCursorPos(&cursor) && exitRule_.mouseMoved(cursor.x, cursor.y);
  } else if (message == WM_LBUTTONDOWN && leftButtonMode_ == kSendButton) {
    leaves = exitRule_.leftButtonDown();
  }
  if (leaves) application_.endApplication();
}

LRESULT Form::handlePlayerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This comes first because the button and key handling below can return early, and the
  // screensaver check would then miss the message.
  checkScreensaverExit(message);
  if (isButtonDown(message)) return onButtonDown(window, message, wParam, lParam);
  if (isButtonUp(message)) return onButtonUp(window, message, wParam, lParam);
  switch (message) {
    case WM_MOVE:
      if (transparent_ && formWindow_) {
        RECT host;
        RECT own;
        GetWindowRect(formWindow_, &host);
        GetWindowRect(window, &own);
        // Moving the popup sends it WM_MOVE again; only a change moves it.
        if (!EqualRect(&host, &own)) {
          MoveWindow(window, host.left, host.top, host.right - host.left, host.bottom - host.top,
                     TRUE);
        }
        diagnosticLine(u"subclass wm_move");
      }
      break;
    case WM_SETFOCUS:
      diagnosticLine(u"setfocus child form " + text::formatInt(id_));
      // Focus messages end here in both directions, so the player's earlier procedure does not get
      // them.
      return 0;
    case WM_KILLFOCUS:
      // The counterpart of the test in handleFormMessage(): focus that goes back to the form's own
      // window is not lost.
      if (reinterpret_cast<HWND>(wParam) != formWindow_) events::raiseFormLostFocus(*link_);
      diagnosticLine(u"killfocus child form " + text::formatInt(id_));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
      onKeyDown(wParam);
      break;
    case WM_SYSKEYDOWN:
      if (onClosingKey(wParam)) return 0;
      break;
    case WM_MOUSEMOVE:
      // The move is also passed on to the player afterwards, so the movie still follows the mouse
      // during a drag.
      if (dragging_ && dragEnabled_) dragTo(lParam);
      break;
  }
  return passToPlayer(window, message, wParam, lParam);
}

std::int32_t Form::buttonMode(UINT message) const {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return leftButtonMode_;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return middleButtonMode_;
    default:
      return rightButtonMode_;
  }
}

// Returning 0 hides the press from the player. In kSendButton mode, and for a mode value that is
// none of the three, the player gets it.
LRESULT Form::onButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (buttonMode(message)) {
    case kIgnoreButton:
      diagnosticLine(buttonMessageName(message));
      return 0;
    case kDragWithButton:
      // In this mode the press itself switches dragging on, and onButtonUp() switches it off again
      // on release.
      if (!dragEnabled_) enableDrag();
      if (dragOnPress_) beginDrag(lParam);
      return 0;
    case kSendButton:
      if (message == WM_LBUTTONDOWN && dragOnPress_) {
        beginDrag(lParam);
        // The window that got the press keeps the mouse, so the moves and
        // the release that end the drag come back here.
        SetCapture(window);
      }
      break;
  }
  return passToPlayer(window, message, wParam, lParam);
}

LRESULT Form::onButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::int32_t mode = buttonMode(message);
  // The right button is handled apart because its release also opens the context menu, unless the
  // button is used for dragging.
  if (message == WM_RBUTTONUP) {
    if (mode == kDragWithButton) {
      if (dragEnabled_) disableDrag();
      return 0;
    }
    if (mode == kIgnoreButton) diagnosticLine(buttonMessageName(message));
    {
      RECT player = {};
      GetWindowRect(window, &player);
      const POINT click = clientPoint(lParam);
      // The menu is placed in screen coordinates, while the click counts from the player's corner:
      // a click at 20 in a player at 100 gives 120.
      showContextMenu(player.left + click.x, player.top + click.y);
    }
    return passToPlayer(window, message, wParam, lParam);
  }
  switch (mode) {
    case kIgnoreButton:
      diagnosticLine(buttonMessageName(message));
      return 0;
    case kDragWithButton:
      if (dragEnabled_) disableDrag();
      dragging_ = false;
      return 0;
    case kSendButton:
      // Only a release that ends a drag gives up the capture taken in onButtonDown(). Without this
      // the mouse would stay tied to this window.
      if (message == WM_LBUTTONUP && dragging_) {
        dragging_ = false;
        ReleaseCapture();
      }
      break;
  }
  return passToPlayer(window, message, wParam, lParam);
}

void Form::beginDrag(LPARAM lParam) {
  pressPoint_ = clientPoint(lParam);
  dragging_ = true;
}

// The press point stays under the cursor: the form moves by the cursor's
// offset from it in the moving window's own coordinates.
void Form::dragTo(LPARAM lParam) {
  const POINT cursor = clientPoint(lParam);
  RECT frame;
  GetWindowRect(formWindow_, &frame);
  // Pressed at x 10 with the cursor now at 15, a form at 100 moves to 105. Once the player has
  // moved along, the cursor is at 10 again, so pressPoint_ needs no update. The size is passed
  // unchanged.
  MoveWindow(formWindow_, frame.left + cursor.x - pressPoint_.x,
             frame.top + cursor.y - pressPoint_.y, frame.right - frame.left,
             frame.bottom - frame.top, TRUE);
}

}  // namespace orv
