#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

struct IDirectDraw;
struct IDirectDraw2;

namespace orv {

// The display modes of the main form's screen, as DirectDraw reports them,
// kept for runtime modules (the registry hands it on). One instance, made on
// first use and released by the entry point after the message loop.
class DisplayModeList {
 public:
  struct Mode {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t refreshRate;
    bool operator==(const Mode&) const = default;
  };

  static DisplayModeList& instance();

  // Enumerates the modes for `window` (null: the primary screen). Modes
  // under 640 x 480 or 16 bits per pixel are left out; a 32-bit mode
  // replaces the 16-bit entry of the same size and rate.
  bool attach(HWND window);
  void release();

  const std::vector<Mode>& modes() const { return modes_; }

  // The rule of the enumeration callback, on its own so that it can be
  // tested without a display.
  void acceptMode(const Mode& mode);

  ~DisplayModeList() { release(); }

 private:
  IDirectDraw* directDraw_ = nullptr;
  IDirectDraw2* directDraw2_ = nullptr;
  HWND window_ = nullptr;
  std::vector<Mode> modes_;
};

}  // namespace orv
