/*
 * Collects the screen's display modes through DirectDraw. attach opens the interfaces and
 * enumerates, the callback passes each description to acceptMode, which filters and merges it into
 * modes_, and release drops both.
 */
#include "app/DisplayModeList.h"

#include <ddraw.h>

namespace orv {
namespace {

HRESULT WINAPI onDisplayMode(LPDDSURFACEDESC description, LPVOID context) {
  if (description) {
    static_cast<DisplayModeList*>(context)->acceptMode(
        {description->dwWidth, description->dwHeight,
         description->ddpfPixelFormat.dwRGBBitCount, description->dwRefreshRate});
  }
  // Asks DirectDraw to continue with the next mode.
  return DDENUMRET_OK;
}

}  // namespace

DisplayModeList& DisplayModeList::instance() {
  static DisplayModeList list;
  return list;
}

void DisplayModeList::acceptMode(const Mode& mode) {
  if (mode.width < 640 || mode.height < 480 || mode.bitsPerPixel < 16) return;
  for (Mode& entry : modes_) {
    if (entry.width == mode.width && entry.height == mode.height &&
        entry.refreshRate == mode.refreshRate) {
      // With 800 x 600 at 60 Hz, 16 bits followed by 32 leaves one 32-bit entry; in the reverse
      // order the 16-bit mode is dropped.
      if (entry.bitsPerPixel == 16 && mode.bitsPerPixel == 32) entry.bitsPerPixel = 32;
      return;
    }
  }
  modes_.push_back(mode);
}

bool DisplayModeList::attach(HWND window) {
  // Starts afresh, so a repeated attach neither leaks interfaces nor keeps old modes.
  release();
  window_ = window;
  if (FAILED(DirectDrawCreate(nullptr, &directDraw_, nullptr))) {
    directDraw_ = nullptr;
    return false;
  }
  if (FAILED(directDraw_->QueryInterface(IID_IDirectDraw2,
                                         reinterpret_cast<void**>(&directDraw2_)))) {
    directDraw2_ = nullptr;
    return false;
  }
  directDraw2_->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, this, &onDisplayMode);
  return SUCCEEDED(directDraw2_->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
}

void DisplayModeList::release() {
  if (directDraw2_) directDraw2_->Release();
  if (directDraw_) directDraw_->Release();
  // Nulled so that the destructor can release again harmlessly.
  directDraw2_ = nullptr;
  directDraw_ = nullptr;
  modes_.clear();
}

}  // namespace orv
