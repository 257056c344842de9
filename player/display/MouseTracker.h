#pragma once

#include <cstdint>

namespace orv::display {

class DisplayObject;

// The mouse's relation to the button (or scripted clip) under it: which one
// it is over, which one it went down on, and the transitions between those
// states that raise button actions and events (press, release, release
// outside, roll over and out, drag over and out).
class MouseTracker {
 public:
  // The mouse moved; `target` is what is under it now (or null).
  void moveOver(DisplayObject* target);
  void press();
  void release(DisplayObject* target);
  // An object left the stage: it is over nothing and pressed by nothing.
  void forget(const DisplayObject* object);

  DisplayObject* hovered() const { return hovered_; }
  DisplayObject* pressed() const { return pressed_; }
  bool buttonDown() const { return down_; }

 private:
  DisplayObject* hovered_ = nullptr;
  DisplayObject* pressed_ = nullptr;
  bool down_ = false;
};

}  // namespace orv::display
