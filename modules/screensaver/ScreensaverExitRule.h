#pragma once

#include <cstdint>

namespace orv {

// When a form's input counts as the user's wish to leave the screensaver.
// Each form keeps one; its player procedure feeds it the input while the
// application runs as a screensaver and, when an input qualifies, the
// application ends the way orv.Application.exit ends it (the main form's
// fade-out included). A screensaver that stays up after the user moved the
// mouse or pressed a key would be useless, so leaving means closing.
class ScreensaverExitRule {
 public:
  void setMouseMoveExits(bool exits) { mouseMoveExits_ = exits; }
  void setKeyPressExits(bool exits) { keyPressExits_ = exits; }
  bool mouseMoveExits() const { return mouseMoveExits_; }
  bool keyPressExits() const { return keyPressExits_; }

  // A key went down.
  bool keyDown() const { return keyPressExits_; }

  // The pointer moved to a screen position. The first movement only
  // records where the pointer is; a later one counts when it has left that
  // point on both axes, so a jitter along one axis does not end the run.
  bool mouseMoved(std::int32_t x, std::int32_t y);

  // The left button went down while clicks pass to the movie.
  bool leftButtonDown() const { return mouseMoveExits_; }

 private:
  bool mouseMoveExits_ = true;
  bool keyPressExits_ = false;
  std::int32_t recordedX_ = 0;
  std::int32_t recordedY_ = 0;
};

}  // namespace orv
