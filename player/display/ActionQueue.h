#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace orv::display {

class DisplayObject;

// Scripts waiting for the display list to settle, in the order they were
// raised. An object that leaves the stage takes its waiting entries with it.
struct QueuedAction {
  enum class Kind { Actions, Event };
  Kind kind = Kind::Actions;
  DisplayObject* target = nullptr;
  const std::vector<uint8_t>* actions = nullptr;  // Kind::Actions
  uint32_t event = 0;                             // Kind::Event, a ClipEvent bit
  int swfVersion = 0;
};

class ActionQueue {
 public:
  void pushActions(DisplayObject& target, const std::vector<uint8_t>& actions, int swfVersion) {
    entries_.push_back({QueuedAction::Kind::Actions, &target, &actions, 0, swfVersion});
  }
  void pushEvent(DisplayObject& target, uint32_t event) {
    entries_.push_back({QueuedAction::Kind::Event, &target, nullptr, event, 0});
  }
  bool empty() const { return entries_.empty(); }
  QueuedAction pop() {
    QueuedAction a = entries_.front();
    entries_.pop_front();
    return a;
  }
  void forget(const DisplayObject* target) {
    for (auto& e : entries_)
      if (e.target == target) e.target = nullptr;
  }

 private:
  std::deque<QueuedAction> entries_;
};

}  // namespace orv::display
