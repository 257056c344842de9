/*
 * Judges pointer movements against the first recorded position.
 */
#include "modules/screensaver/ScreensaverExitRule.h"

namespace orv {

bool ScreensaverExitRule::mouseMoved(std::int32_t x, std::int32_t y) {
  if (!mouseMoveExits_) return false;
  // 0, 0 stands for "nothing recorded yet".
  if (recordedX_ == 0 && recordedY_ == 0) {
    recordedX_ = x;
    recordedY_ = y;
    return false;
  }
  // With 100, 200 recorded, a move to 105, 200 does not count, but 105, 203 does.
  return x != recordedX_ && y != recordedY_;
}

}  // namespace orv
