/*
 * A player host for tests that shows no movies but writes down what it is asked to do. Most
 * requests add one line of text to a list, which tests compare with what they expect. The player
 * window is a real one of its own class, so sizes, parents and mouse messages behave as usual.
 * Requests that may come from another thread are sent to the window's thread and run in its window
 * procedure.
 */
#include "RecordingPlayerHost.h"

#include <functional>

namespace orv::test {
namespace {

constexpr wchar_t kPlayerClass[] = L"ORVTESTPLAYER";
// In the range from WM_APP up, which Windows leaves to applications.
constexpr UINT kRunOnWindowThread = WM_APP + 77;

// Runs the request on the window's thread, as the real host does.
template <typename Request>
bool onWindowThread(PlayerHost::WindowHandle player, Request request) {
  HWND window = static_cast<HWND>(player);
  // Without a window there is no thread to go to, and on the right thread no detour is needed;
  // both run the request directly.
  if (!window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    return request();
  }
  // Gives the differing lambda types one type that playerProc can cast back to. The pointer to
  // this local stays good because SendMessageW does not return before the request has run.
  std::function<bool()> call = request;
  return SendMessageW(window, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&call)) != 0;
}

const char* mouseName(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN:
      return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
      return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN:
      return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
      return "WM_MBUTTONUP";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    default:
      // Tells playerProc to leave the message out of the list.
      return nullptr;
  }
}

// The window procedure is static and finds the host through this pointer; the host constructed
// last receives the messages.
RecordingPlayerHost* g_host = nullptr;

}  // namespace

// Cuts each 16-bit unit down to one char, which keeps ASCII text intact.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

RecordingPlayerHost::RecordingPlayerHost() {
  g_host = this;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = playerProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kPlayerClass;
  // From the second host on this fails because the class exists already, and the first
  // registration goes on serving.
  RegisterClassExW(&windowClass);
}

RecordingPlayerHost::~RecordingPlayerHost() { g_host = nullptr; }

LRESULT CALLBACK RecordingPlayerHost::playerProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message == kRunOnWindowThread) {
    // The request's result travels back as the return value of SendMessageW.
    return (*reinterpret_cast<std::function<bool()>*>(lParam))() ? 1 : 0;
  }
  // A window can outlive its host, and its messages then go unrecorded.
  if (const char* name = mouseName(message); name && g_host) {
    g_host->playerMessages.push_back(name);
  }
  // Recorded messages go on to the default handling too.
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<std::string> RecordingPlayerHost::requestsWith(const std::string& piece) const {
  std::vector<std::string> found;
  for (const std::string& line : requests)
    if (line.find(piece) != std::string::npos) found.push_back(line);
  return found;
}

PlayerHost::Context* RecordingPlayerHost::loadPlayerCode(const std::uint8_t*, std::size_t) {
  // There is no code to load; createPlayerWindow() ignores the context.
  return nullptr;
}

PlayerHost::WindowHandle RecordingPlayerHost::createPlayerWindow(
    Context*, std::uint32_t exStyle, std::uint32_t style, std::int32_t x, std::int32_t y,
    std::int32_t width, std::int32_t height, WindowHandle parent) {
  // The line tells a layered window from a plain one, so tests can check the choice without
  // looking at the window.
  record(exStyle & kLayeredExStyle ? "createPlayerWindow layered" : "createPlayerWindow");
  return CreateWindowExW(exStyle, kPlayerClass, L"", style, x, y, width, height,
                         static_cast<HWND>(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
}

bool RecordingPlayerHost::putMovieFromMemory(WindowHandle, const std::uint8_t*, std::size_t size) {
  // Records the size and not the bytes: a movie of 12 bytes gives "putMovieFromMemory 12".
  record("putMovieFromMemory " + std::to_string(size));
  return true;
}

bool RecordingPlayerHost::putMovie(WindowHandle, const std::u16string& path) {
  record("putMovie " + narrow(path));
  return true;
}

bool RecordingPlayerHost::loadMovie(WindowHandle, std::int32_t layer, const std::u16string& url) {
  record("loadMovie " + std::to_string(layer) + " " + narrow(url));
  return true;
}

bool RecordingPlayerHost::gotoFrame(WindowHandle, std::int32_t frame) {
  record("gotoFrame " + std::to_string(frame));
  return true;
}

bool RecordingPlayerHost::gotoLabel(WindowHandle, const std::u16string& target,
                                    const std::u16string& label) {
  record("gotoLabel " + narrow(target) + " " + narrow(label));
  return true;
}

bool RecordingPlayerHost::putScale(WindowHandle, const std::u16string& scale) {
  record("putScale " + narrow(scale));
  return true;
}

bool RecordingPlayerHost::putWMode(WindowHandle, const std::u16string& mode) {
  record("putWMode " + narrow(mode));
  return true;
}

bool RecordingPlayerHost::putBase(WindowHandle, const std::u16string& url) {
  record("putBase " + narrow(url));
  return true;
}

bool RecordingPlayerHost::putBackgroundColor(WindowHandle, std::uint32_t rgb) {
  char text[16];
  // Six digits with leading zeros, so 0x0000FF reads 0000FF. Even a value of eight digits fits the
  // buffer.
  snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb));
  record(std::string("putBackgroundColor ") + text);
  return true;
}

bool RecordingPlayerHost::putBGColor(WindowHandle, const std::u16string& color) {
  record("putBGColor " + narrow(color));
  return true;
}

bool RecordingPlayerHost::putFlashVars(WindowHandle, const std::u16string& flashVars) {
  record("putFlashVars " + narrow(flashVars));
  return true;
}

bool RecordingPlayerHost::putScaleMode(WindowHandle, std::int32_t mode) {
  record("putScaleMode " + std::to_string(mode));
  return true;
}

bool RecordingPlayerHost::putAlignMode(WindowHandle, std::int32_t mode) {
  record("putAlignMode " + std::to_string(mode));
  return true;
}

bool RecordingPlayerHost::setVariable(WindowHandle player, const std::u16string& name,
                                      const std::u16string& value) {
  // Capturing by reference is fine, as the call returns after the request has run.
  return onWindowThread(player, [&] {
    record("setVariable " + narrow(name) + "=" + narrow(value));
    return true;
  });
}

bool RecordingPlayerHost::getVariable(WindowHandle, const std::u16string& name,
                                      std::u16string& value) {
  record("getVariable " + narrow(name));
  // Leaves the value untouched for unknown names; the caller has to go by the result.
  if (name != u"known") return false;
  value = u"value";
  return true;
}

bool RecordingPlayerHost::callFunction(WindowHandle player, const std::u16string& requestXml,
                                       std::u16string& reply) {
  return onWindowThread(player, [&] {
    record("callFunction " + narrow(requestXml));
    // Succeeds with an empty reply, and drops whatever the caller's string held before.
    reply.clear();
    return true;
  });
}

bool RecordingPlayerHost::setReturnValue(WindowHandle, const std::u16string& replyXml) {
  record("setReturnValue " + narrow(replyXml));
  return true;
}

bool RecordingPlayerHost::setAlpha(WindowHandle player, std::uint8_t alpha) {
  // Fades ask for this many times over, so it keeps the last value and a count and adds no line to
  // the list. From a fade thread the call waits until the window's thread handles messages.
  return onWindowThread(player, [&] {
    lastAlpha = alpha;
    ++alphaRequests;
    return true;
  });
}

bool RecordingPlayerHost::setPassRightButton(WindowHandle, bool on) {
  record(on ? "setPassRightButton on" : "setPassRightButton off");
  return true;
}

}  // namespace orv::test
