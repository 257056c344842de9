// The form interface that modules drive: thin wrappers over the form window
// and the player. Operations with more behind them live with their subject
// (shapes, closing).
#include "forms/Form.h"
#include "forms/FormFlags.h"
#include "forms/StyleWords.h"
#include "util/text/Number.h"
#include "util/text/WideCast.h"

namespace orv {
namespace {

// Most methods here turn text arguments into numbers or mode words and hand them straight to a
// window call on formWindow_ or a player request on playerWindow_. The position and size setters
// read the rest of the frame through the getters and end in moveWindowTo, while the box setters
// share changeStyleBit. Others, such as the size limits, drag flags, button mode and exit rules,
// only store state in the form. Results need care: several report what ShowWindow or SetFocus
// returns, which describes the state before the call.
constexpr std::int32_t kShakeOffset = 2;
constexpr DWORD kShakePauseMilliseconds = 10;
constexpr int kStatusBarId = 100;
constexpr WPARAM kStatusBarFirstPart = 0;
constexpr UINT kStatusBarSetText = WM_USER + 11;  // SB_SETTEXTW
constexpr int kTitleUnits = 2048;

// Screen coordinates of the whole window, caption and borders included. The rectangle starts
// zeroed, so without a valid window the position and size getters report 0.
RECT windowRect(HWND window) {
  RECT frame = {};
  GetWindowRect(window, &frame);
  return frame;
}

}  // namespace

std::int32_t Form::getId() { return id_; }
WindowHandle Form::getWindow() { return formWindow_; }
InstanceHandle Form::getInstanceHandle() { return constructionInstance_; }
WindowHandle Form::getPlayerWindow() { return playerWindow_; }
// Answers from the stored definition flags, not from the window, so a later setStyle does not
// change it.
bool Form::isTopmost() { return (flags_ & formflag::kTopmost) != 0; }
// Points into title_, so it holds only while the form lives and that string is unchanged. getTitle
// reads the window's text instead, which is what setTitle changes.
const char16_t* Form::getTitleText() { return title_.c_str(); }

// True says only that the call was handed on; its outcome is not reported.
bool Form::callMovieFunction(const std::u16string& name, const std::u16string& text,
                             const std::u16string& separator) {
  link_->movie().callMovieFunction(name, text, separator);
  return true;
}

bool Form::invokeMovieFunction(const std::u16string& name, const std::u16string& text,
                               const std::u16string& separator) {
  return callMovieFunction(name, text, separator);
}

// The maxima come before the minima. The limits are only stored; the window is not resized here.
bool Form::setSizeLimits(const std::u16string& maxWidth, const std::u16string& maxHeight,
                         const std::u16string& minWidth, const std::u16string& minHeight) {
  maxWidth_ = text::parseInt(maxWidth);
  maxHeight_ = text::parseInt(maxHeight);
  minWidth_ = text::parseInt(minWidth);
  minHeight_ = text::parseInt(minHeight);
  sizeLimitsSet_ = true;
  return true;
}

bool Form::disableFileDrop() {
  DragAcceptFiles(formWindow_, FALSE);
  return true;
}

bool Form::enableFileDrop() {
  DragAcceptFiles(formWindow_, TRUE);
  return true;
}

bool Form::gotoFrame(const std::u16string& frame) {
  return player().gotoFrame(playerWindow_, text::parseInt(frame));
}

bool Form::gotoLabel(const std::u16string& label) {
  // The slash is the player's target path for the main timeline.
  return player().gotoLabel(playerWindow_, u"/", label);
}

bool Form::setCaptionHidden(const std::u16string& hidden) {
  const LONG_PTR style = GetWindowLongPtrW(formWindow_, GWL_STYLE);
  // Only the exact word "false" shows the caption; "0" or "FALSE" hides it.
  if (hidden != u"false") {
    if (!(style & WS_CAPTION)) return false;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the thin border goes with the caption.
    SetWindowLongPtrW(formWindow_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
    InvalidateRect(formWindow_, nullptr, TRUE);
    return UpdateWindow(formWindow_) != 0;
  }
  SetWindowLongPtrW(formWindow_, GWL_STYLE, style | WS_CAPTION);
  // A move makes the window system lay out the new frame.
  const RECT frame = windowRect(formWindow_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The position has to really change: a window at x 100 goes to 99 and back to 100.
  MoveWindow(formWindow_, frame.left - 1, frame.top, width, height, TRUE);
  return MoveWindow(formWindow_, frame.left, frame.top, width, height, TRUE) != 0;
}

bool Form::maximize() {
  // ShowWindow tells whether the window was visible before, not whether it was maximised. The
  // event goes out either way, with sizes taken after the change.
  const bool shown = ShowWindow(formWindow_, SW_MAXIMIZE) != 0;
  events::raiseFormMaximize(*link_, currentSizes());
  return shown;
}

bool Form::minimize() {
  const bool shown = ShowWindow(formWindow_, SW_MINIMIZE) != 0;
  raiseMinimize();
  return shown;
}

bool Form::restore() {
  const bool shown = ShowWindow(formWindow_, SW_RESTORE) != 0;
  raiseRestore();
  return shown;
}

// SetFocus returns the window that had the focus before, so false can also mean that none had it.
bool Form::setFocus() { return SetFocus(formWindow_) != nullptr; }

bool Form::setStatusText(const std::u16string& text) {
  // There is no bar until showStatusBar has created it.
  if (!statusBar_) return false;
  return SendMessageW(statusBar_, kStatusBarSetText, kStatusBarFirstPart,
                      reinterpret_cast<LPARAM>(text::wide(text))) != 0;
}

// Blocks the calling thread for at least 20 ms per round: a count of 5 takes 100 ms or more. With
// x at 100 the window jumps between 102 and 98, then returns to 100. A count of 0 or less skips
// the loop.
bool Form::shake(const std::u16string& count) {
  const RECT start = windowRect(formWindow_);
  const std::int32_t times = text::parseInt(count);
  // With these flags the zero size and the null insert-after window are ignored.
  constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  for (std::int32_t time = 0; time < times; ++time) {
    SetWindowPos(formWindow_, nullptr, start.left + kShakeOffset, start.top + kShakeOffset, 0, 0,
                 kMoveOnly);
    Sleep(kShakePauseMilliseconds);
    SetWindowPos(formWindow_, nullptr, start.left - kShakeOffset, start.top - kShakeOffset, 0, 0,
                 kMoveOnly);
    Sleep(kShakePauseMilliseconds);
  }
  return SetWindowPos(formWindow_, nullptr, start.left, start.top, 0, 0, kMoveOnly) != 0;
}

bool Form::noOpA(const std::u16string&) { return false; }
bool Form::noOpB(const std::u16string&) { return false; }

bool Form::showStatusBar() {
  if (!statusBarCreated_) {
    // The status bar class sets its own size and position, so the numbers given here do not
    // matter. For a child window the menu argument carries the control id.
    statusBar_ = CreateWindowExW(
        0, L"msctls_statusbar32", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 1, 1, 100, 1, formWindow_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), instance_, nullptr);
    // Set even when creation failed, so later calls do not try again and return false.
    statusBarCreated_ = true;
  }
  return statusBar_ && ShowWindow(statusBar_, SW_SHOW) != 0;
}

// Leaves leftButtonMode_ alone, unlike setDragMode.
bool Form::enableDrag() {
  dragEnabled_ = true;
  dragOnPress_ = true;
  return true;
}

bool Form::disableDrag() {
  dragEnabled_ = false;
  dragOnPress_ = false;
  return true;
}

bool Form::setBase(const std::u16string& url) { return player().putBase(playerWindow_, url); }

bool Form::setBgColor(const std::u16string& color) {
  return player().putBGColor(playerWindow_, color);
}

std::int32_t Form::getHeight() {
  const RECT frame = windowRect(formWindow_);
  return frame.bottom - frame.top;
}

// A 400 by 300 frame at (50, 60) given "500" becomes 400 by 500 at the same place. The value is
// the outer height, as getHeight reports it.
bool Form::setHeight(const std::u16string& height) {
  return moveWindowTo(getX(), getY(), getWidth(), text::parseInt(height));
}

bool Form::alwaysFalse() { return false; }

bool Form::setTitle(const std::u16string& title) {
  return SetWindowTextW(formWindow_, text::wide(title)) != 0;
}

bool Form::setTitleUnicode(const std::u16string& title) { return setTitle(title); }

std::u16string Form::getTitle() {
  // The buffer includes the terminator, so a title is cut after 2047 units.
  wchar_t buffer[kTitleUnits] = {};
  const int length = GetWindowTextW(formWindow_, buffer, kTitleUnits);
  return text::fromWide(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool Form::isVisible() { return IsWindowVisible(formWindow_) != 0; }

bool Form::setVisible(const std::u16string& visible) {
  // The result is the player window's visibility before the call: showing a hidden form returns
  // false.
  return visible == u"false" ? hide() : show();
}

std::int32_t Form::getWidth() {
  const RECT frame = windowRect(formWindow_);
  return frame.right - frame.left;
}

bool Form::setWidth(const std::u16string& width) {
  return moveWindowTo(getX(), getY(), text::parseInt(width), getHeight());
}

std::u16string Form::getWindowState() {
  // Read from the live style, so changes the user made count too.
  const LONG_PTR style = GetWindowLongPtrW(formWindow_, GWL_STYLE);
  if (style & WS_MAXIMIZE) return u"max";
  if (style & WS_MINIMIZE) return u"min";
  return u"nor";
}

std::int32_t Form::getX() { return windowRect(formWindow_).left; }

bool Form::setX(const std::u16string& x) {
  return moveWindowTo(text::parseInt(x), getY(), getWidth(), getHeight());
}

std::int32_t Form::getY() { return windowRect(formWindow_).top; }

bool Form::setY(const std::u16string& y) {
  return moveWindowTo(getX(), text::parseInt(y), getWidth(), getHeight());
}

bool Form::moveWindowTo(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return MoveWindow(formWindow_, x, y, width, height, TRUE) != 0;
}

bool Form::changeStyleBit(DWORD bit, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(formWindow_, GWL_STYLE);
  SetWindowLongPtrW(formWindow_, GWL_STYLE,
                    on ? (style | bit) : (style & ~static_cast<LONG_PTR>(bit)));
  // The boxes sit in the frame, which a plain client-area invalidation would not repaint;
  // RDW_FRAME includes it.
  return RedrawWindow(formWindow_, nullptr, nullptr,
                      RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE) != 0;
}

bool Form::setMaximizeBox(bool enabled) { return changeStyleBit(WS_MAXIMIZEBOX, enabled); }
bool Form::setMinimizeBox(bool enabled) { return changeStyleBit(WS_MINIMIZEBOX, enabled); }
// Windows shows the minimise and maximise boxes only together with WS_SYSMENU, so turning this off
// removes them too.
bool Form::setSystemMenu(bool enabled) { return changeStyleBit(WS_SYSMENU, enabled); }

bool Form::setStyle(const std::u16string& style) {
  const words::FrameBits current{
      static_cast<std::uint32_t>(GetWindowLongPtrW(formWindow_, GWL_STYLE)),
      static_cast<std::uint32_t>(GetWindowLongPtrW(formWindow_, GWL_EXSTYLE))};
  const words::FrameBits restyled = words::restyleFrame(style, current);
  SetWindowLongPtrW(formWindow_, GWL_STYLE, static_cast<LONG_PTR>(restyled.style));
  SetWindowLongPtrW(formWindow_, GWL_EXSTYLE, static_cast<LONG_PTR>(restyled.exStyle));
  // Windows caches frame data, so new style bits need SWP_FRAMECHANGED to take effect. Since the Z
  // order is not excluded, HWND_NOTOPMOST also takes a topmost window out of the topmost group.
  return SetWindowPos(formWindow_, HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE) != 0;
}

bool Form::noOpC(const std::u16string&) { return false; }

// The drag mode is what the left button does from now on: a movie that
// switches to "drag" can be moved by any press, "ignore" keeps presses from
// the movie, "send" gives them back to it.
bool Form::setDragMode(const std::u16string& mode) {
  const std::optional<std::int32_t> value = words::dragMode(mode);
  // An unknown word changes neither the drag mode nor the button mode.
  if (!value) return false;
  dragMode_ = *value;
  // Indexed by drag mode, whose numbering differs from the button modes: drag mode 1 gives
  // kDragWithButton (2), and drag mode 2 gives kIgnoreButton (1).
  constexpr std::int32_t kButtonModeOfDragMode[] = {kSendButton, kDragWithButton, kIgnoreButton};
  leftButtonMode_ = kButtonModeOfDragMode[*value];
  return true;
}

// Returns 0 for a known word and 1 for an unknown one, and changes no mode.
std::int32_t Form::testModeWordA(const std::u16string& mode) {
  return words::dragMode(mode) ? 0 : 1;
}

std::int32_t Form::testModeWordB(const std::u16string& mode) { return testModeWordA(mode); }

bool Form::setVariable(const std::u16string& name, const std::u16string& value) {
  return player().setVariable(playerWindow_, name, value);
}

bool Form::setScaleMode(std::int32_t mode) { return player().putScaleMode(playerWindow_, mode); }

bool Form::setAlignMode(std::int32_t mode) { return player().putAlignMode(playerWindow_, mode); }

std::u16string Form::getVariable(const std::u16string& name) {
  std::u16string value;
  // A failed read gives the same result as an empty variable.
  if (!player().getVariable(playerWindow_, name, value)) return {};
  return value;
}

// Loads into a layer of the existing player; the private overload taking a definition is the
// creation step.
bool Form::loadMovie(std::int32_t layer, const std::u16string& url) {
  return player().loadMovie(playerWindow_, layer, url);
}

bool Form::setBaseChecked(const std::u16string& url) { return setBase(url); }

bool Form::setVariableChecked(const std::u16string& name, const std::u16string& value) {
  return setVariable(name, value);
}

bool Form::enableExitHandler() {
  exitHandlerEnabled_ = true;
  return true;
}

// The menu and tray operations live in FormMenus.cpp.

bool Form::setMouseMoveExits(bool exits) {
  exitRule_.setMouseMoveExits(exits);
  return true;
}

bool Form::setKeyPressExits(bool exits) {
  exitRule_.setKeyPressExits(exits);
  return true;
}

bool Form::sendInvokeRequest(const std::u16string& invoke) {
  std::u16string reply;
  // playerWindow_ is null once destroyWindows has run. The reply is dropped, and only the player's
  // success is returned.
  return playerWindow_ && player().callFunction(playerWindow_, invoke, reply);
}

bool Form::setCallFunctionVariable(const std::u16string& name, const std::u16string& joined) {
  return link_->movie().setCallFunctionVariable(name, joined);
}

}  // namespace orv
