#include "player/display/MouseTracker.h"

#include "player/display/ButtonObject.h"
#include "player/swf/ButtonRecords.h"

namespace orv::display {
namespace {

namespace Cond = swf::ButtonCondition;
namespace Event = swf::ClipEvent;

void raise(DisplayObject* target, uint16_t condition, uint32_t event) {
  if (!target) return;
  if (target->kind() == DisplayObject::Kind::Button)
    static_cast<ButtonObject*>(target)->transition(condition, event);
  else
    target->context().actions.pushEvent(*target, event);
}

void show(DisplayObject* target, ButtonObject::State state) {
  if (target && target->kind() == DisplayObject::Kind::Button)
    static_cast<ButtonObject*>(target)->setState(state);
}

}  // namespace

void MouseTracker::moveOver(DisplayObject* target) {
  if (!down_) {
    if (target == hovered_) return;
    raise(hovered_, Cond::OverUpToIdle, Event::RollOut);
    show(hovered_, ButtonObject::State::Up);
    hovered_ = target;
    raise(hovered_, Cond::IdleToOverUp, Event::RollOver);
    show(hovered_, ButtonObject::State::Over);
    return;
  }
  if (!pressed_) return;
  const bool wasOver = hovered_ == pressed_;
  const bool isOver = target == pressed_;
  hovered_ = isOver ? pressed_ : nullptr;
  if (wasOver && !isOver) {
    raise(pressed_, Cond::OverDownToOutDown, Event::DragOut);
    show(pressed_, ButtonObject::State::Over);
  } else if (!wasOver && isOver) {
    raise(pressed_, Cond::OutDownToOverDown, Event::DragOver);
    show(pressed_, ButtonObject::State::Down);
  }
}

void MouseTracker::press() {
  if (down_) return;
  down_ = true;
  pressed_ = hovered_;
  raise(pressed_, Cond::OverUpToOverDown, Event::Press);
  show(pressed_, ButtonObject::State::Down);
}

void MouseTracker::release(DisplayObject* target) {
  if (!down_) return;
  down_ = false;
  DisplayObject* pressed = pressed_;
  pressed_ = nullptr;
  if (pressed && hovered_ == pressed) {
    raise(pressed, Cond::OverDownToOverUp, Event::Release);
    show(pressed, ButtonObject::State::Over);
  } else if (pressed) {
    raise(pressed, Cond::OutDownToIdle, Event::ReleaseOutside);
    show(pressed, ButtonObject::State::Up);
    hovered_ = nullptr;
  }
  moveOver(target);
}

void MouseTracker::forget(const DisplayObject* object) {
  if (hovered_ == object) hovered_ = nullptr;
  if (pressed_ == object) pressed_ = nullptr;
}

}  // namespace orv::display
