#pragma once

#include <windows.h>

#include <vector>

#include "app/TrayIcon.h"
#include "project/Bytes.h"

namespace orv::test {

// The shell as the icon sees it: every call with a copy of its record, and
// an answer the test chooses (a refused icon cannot be produced here).
struct RecordingShell {
  struct Call {
    DWORD message;
    NOTIFYICONDATAW record;
  };
  std::vector<Call> calls;
  bool accepts = true;

  TrayIcon::NotifyFunction function() {
    return [this](DWORD message, NOTIFYICONDATAW& record) {
      calls.push_back({message, record});
      return accepts;
    };
  }
  const Call& last() const { return calls.back(); }
};

// A 1 × 1 icon file: directory, entry, bitmap header of double height,
// one 32-bit pixel and one padded row of the AND mask.
inline Bytes oneByOneIcon() {
  Bytes icon = {0,  0, 1,  0, 1,  0,                     // reserved, type icon, one image
                1,  1, 0,  0, 1,  0, 32, 0,              // 1 × 1, no palette, 1 plane, 32 bits
                48, 0, 0,  0, 22, 0, 0,  0,              // 48 bytes at offset 22
                40, 0, 0,  0, 1,  0, 0,  0, 2, 0, 0, 0,  // header: 1 wide, 2 high (XOR + AND)
                1,  0, 32, 0, 0,  0, 0,  0};
  icon.resize(icon.size() + 20, 0);  // rest of the header: sizes, resolutions, colours
  const Bytes pixelAndMask = {0, 0, 255, 255, 0, 0, 0, 0};
  icon.insert(icon.end(), pixelAndMask.begin(), pixelAndMask.end());
  return icon;
}

}  // namespace orv::test
