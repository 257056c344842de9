#include "modules/timer/UiThreadRelay.h"

#include <windows.h>

#include <atomic>

namespace orv::ui_relay {
namespace {

constexpr UINT kDeliverMessage = WM_APP + 0x154;
constexpr wchar_t kClassName[] = L"ORVTIMERRELAY";

std::atomic<HWND> relayWindow{nullptr};
Handler relayHandler = nullptr;  // read and written on the UI thread only

LRESULT CALLBACK relayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDeliverMessage) {
    if (relayHandler) relayHandler(static_cast<std::uint32_t>(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool open(Handler handler) {
  relayHandler = handler;
  if (relayWindow.load()) return true;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = relayProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // already registered by an earlier open: fine
  HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
  relayWindow.store(window);
  return window != nullptr;
}

void close() {
  HWND window = relayWindow.exchange(nullptr);
  relayHandler = nullptr;
  if (window) DestroyWindow(window);
}

void deliver(std::uint32_t value) {
  // A window destroyed meanwhile makes the send fail, which drops the value.
  if (HWND window = relayWindow.load()) SendMessageW(window, kDeliverMessage, value, 0);
}

Section::Section() = default;
Section::~Section() = default;

}  // namespace orv::ui_relay
