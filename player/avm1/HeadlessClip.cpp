/*
 * Implements a clip tree in memory, where each clip owns its children in a map keyed by depth and
 * holds a plain pointer to its parent. Depths below 0 belong to the timeline and those from 0 up
 * to scripts; several methods rely on that split. Erasing a map entry destroys the child with
 * everything under it, and each destroyed clip reports to the Vm, which therefore has to outlive
 * the clips. A goto only records the wanted frame; the owner of the tree collects it with
 * takePendingFrame and applies its contents.
 */
#include "player/avm1/HeadlessClip.h"

#include "player/avm1/PropertyMap.h"
#include "player/avm1/Vm.h"

namespace avm1 {

HeadlessClip::HeadlessClip(Vm* vm, std::u16string name, HeadlessClip* parent, int swfVersion,
                           int totalFrames, ClipType type)
    : vm_(vm), name_(std::move(name)), parent_(parent), version_(swfVersion),
      totalFrames_(totalFrames < 1 ? 1 : totalFrames), type_(type) {
  // Only the defaults other than 0 are set, since the array starts zeroed.
  props_[static_cast<int>(ClipProperty::XScale)] = 100;
  props_[static_cast<int>(ClipProperty::YScale)] = 100;
  props_[static_cast<int>(ClipProperty::Alpha)] = 100;
  props_[static_cast<int>(ClipProperty::FocusRect)] = 1;
  props_[static_cast<int>(ClipProperty::HighQuality)] = 1;
  props_[static_cast<int>(ClipProperty::SoundBufTime)] = 5;
}

HeadlessClip::~HeadlessClip() {
  // Children go first, while this clip is still whole, so that the Vm hears of the deepest clips
  // before their parents.
  children_.clear();
  if (vm_) vm_->clipRemoved(this);
}

ClipHost* HeadlessClip::childByName(std::u16string_view name, bool caseSensitive) const {
  // The map runs from the lowest depth up, so among children with the same name the lowest one
  // wins.
  for (const auto& [depth, child] : children_) {
    if (caseSensitive ? child->name_ == name : foldCase(child->name_) == foldCase(name))
      return child.get();
  }
  return nullptr;
}

std::vector<ClipHost*> HeadlessClip::children() const {
  std::vector<ClipHost*> out;
  for (const auto& [depth, child] : children_) out.push_back(child.get());
  return out;
}

Value HeadlessClip::getProperty(ClipProperty property) {
  switch (property) {
    case ClipProperty::CurrentFrame: return Value(frame_);
    case ClipProperty::TotalFrames:
    case ClipProperty::FramesLoaded: return Value(totalFrames_);
    case ClipProperty::Visible: return Value(visible_);
    case ClipProperty::Name: return Value(name_);
    case ClipProperty::Url: return Value(url_);
    case ClipProperty::DropTarget: return Value(u"");
    case ClipProperty::Quality: return Value(u"HIGH");
    default: return Value(props_[static_cast<int>(property)]);
  }
}

void HeadlessClip::setProperty(ClipProperty property, const Value& value) {
  switch (property) {
    // Anything but the boolean true hides the clip, numbers included.
    case ClipProperty::Visible: visible_ = value.isBoolean() && value.asBoolean(); return;
    case ClipProperty::Name: if (value.isString()) name_ = value.asString(); return;
    case ClipProperty::Quality: return;
    default:
      // Values that are not numbers are ignored. A number written to CurrentFrame or TotalFrames
      // lands in a slot that getProperty does not read, so those stay unchanged for scripts.
      if (value.isNumber()) props_[static_cast<int>(property)] = value.asNumber();
  }
}

// Clamps to the timeline, so frame 12 of 10 means 10. The frame number changes at once, while the
// contents wait for takePendingFrame; of several gotos to different frames the last one counts.
void HeadlessClip::gotoFrame(int frame, bool play) {
  if (frame < 1) frame = 1;
  if (frame > totalFrames_) frame = totalFrames_;
  playing_ = play;
  if (frame != frame_) pendingFrame_ = frame;
  frame_ = frame;
}

bool HeadlessClip::gotoLabel(std::u16string_view label, bool play) {
  for (const auto& [name, frame] : labels_) {
    if (foldCase(name) == foldCase(label)) {
      gotoFrame(frame, play);
      return true;
    }
  }
  return false;
}

// Returns 0 when nothing is waiting, which no frame can be confused with as they start at 1.
// Reading clears the request.
int HeadlessClip::takePendingFrame() {
  int f = pendingFrame_;
  pendingFrame_ = 0;
  return f;
}

HeadlessClip* HeadlessClip::addChild(std::u16string_view name, int depth, ClipType type) {
  // A clip already at this depth is destroyed before the new one is built, so pointers to it or
  // its descendants are dead after this call.
  auto it = children_.find(depth);
  if (it != children_.end()) children_.erase(it);
  auto child = std::make_unique<HeadlessClip>(vm_, std::u16string(name), this, version_, 1, type);
  child->depth_ = depth;
  child->library_ = library_;
  HeadlessClip* raw = child.get();
  children_[depth] = std::move(child);
  return raw;
}

HeadlessClip* HeadlessClip::placeChild(std::u16string_view name, int depth, int totalFrames) {
  HeadlessClip* child = addChild(name, depth, ClipType::MovieClip);
  child->totalFrames_ = totalFrames < 1 ? 1 : totalFrames;
  return child;
}

void HeadlessClip::removeChildAt(int depth) { children_.erase(depth); }

// Erase returns the next valid entry; advancing an erased iterator would be undefined behaviour.
void HeadlessClip::removeTimelineChildren() {
  for (auto it = children_.begin(); it != children_.end();)
    it = it->first < 0 ? children_.erase(it) : std::next(it);
}

// Moves ownership out without destroying, so the Vm is not told of any removal. Children the
// caller does not put back die with the returned map.
std::map<int, std::unique_ptr<HeadlessClip>> HeadlessClip::takeTimelineChildren() {
  std::map<int, std::unique_ptr<HeadlessClip>> taken;
  for (auto it = children_.begin(); it != children_.end();) {
    if (it->first < 0) {
      taken.emplace(it->first, std::move(it->second));
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

// The child's own depth is not updated, so depth must be the one it was taken from. Another clip
// at that depth is destroyed.
HeadlessClip* HeadlessClip::restoreChild(int depth, std::unique_ptr<HeadlessClip> child) {
  HeadlessClip* raw = child.get();
  children_[depth] = std::move(child);
  return raw;
}

ClipHost* HeadlessClip::createEmptyMovieClip(std::u16string_view name, int depth) {
  return addChild(name, depth, ClipType::MovieClip);
}

ClipHost* HeadlessClip::attachMovie(std::u16string_view symbol, std::u16string_view name,
                                    int depth) {
  int id = -1;
  int frames = 1;
  // The symbol is resolved before anything is placed, so an unknown name leaves the clip now at
  // that depth alone.
  if (!library_ || !*library_ || !(*library_)(symbol, id, frames)) return nullptr;
  HeadlessClip* child = placeChild(name, depth, frames);
  child->timelineId = id;
  child->attachedByScript = true;
  return child;
}

ClipHost* HeadlessClip::createTextField(std::u16string_view name, int depth, double x, double y,
                                        double w, double h) {
  HeadlessClip* t = addChild(name, depth, ClipType::TextField);
  t->props_[static_cast<int>(ClipProperty::X)] = x;
  t->props_[static_cast<int>(ClipProperty::Y)] = y;
  t->props_[static_cast<int>(ClipProperty::Width)] = w;
  t->props_[static_cast<int>(ClipProperty::Height)] = h;
  return t;
}

void HeadlessClip::removeClip() {
  // Only script-made depths (0 and up) may be removed, as in the player.
  if (!parent_ || depth_ < 0) return;
  // No member may be touched after this line.
  parent_->children_.erase(depth_);  // destroys this
}

void HeadlessClip::swapDepths(int depth) {
  if (!parent_ || depth == depth_) return;
  auto& siblings = parent_->children_;
  auto self = siblings.find(depth_);
  if (self == siblings.end()) return;
  // Both clips are moved out of the map before either goes back, so neither is destroyed. With A
  // at 2 and B at 5, A.swapDepths(5) puts B at 2 and A at 5; if 5 is empty, A simply moves.
  std::unique_ptr<HeadlessClip> mine = std::move(self->second);
  siblings.erase(self);
  auto other = siblings.find(depth);
  if (other != siblings.end()) {
    std::unique_ptr<HeadlessClip> theirs = std::move(other->second);
    siblings.erase(other);
    theirs->depth_ = depth_;
    siblings[depth_] = std::move(theirs);
  }
  mine->depth_ = depth;
  siblings[depth] = std::move(mine);
}

int HeadlessClip::nextHighestDepth() const {
  // Starting at 0 leaves timeline children out: with depths -16383 and 3 the answer is 4, with
  // none from 0 up it is 0.
  int next = 0;
  for (const auto& [depth, child] : children_)
    if (depth >= next) next = depth + 1;
  return next;
}

ClipHost* HeadlessClip::instanceAtDepth(int depth) const {
  auto it = children_.find(depth);
  return it == children_.end() ? nullptr : it->second.get();
}

}  // namespace avm1
