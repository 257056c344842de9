#pragma once
// An in-memory movie clip for running scripts without a display list: it
// keeps display properties, children by depth and a timeline of frame
// numbers. Tests and the headless runner use it as the root clip.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/avm1/DisplayHost.h"

namespace avm1 {

class Vm;

class HeadlessClip : public ClipHost {
 public:
  HeadlessClip(Vm* vm, std::u16string name, HeadlessClip* parent, int swfVersion,
               int totalFrames = 1, ClipType type = ClipType::MovieClip);
  ~HeadlessClip() override;

  ClipType type() const override { return type_; }
  std::u16string name() const override { return name_; }
  ClipHost* parent() const override { return parent_; }
  int swfVersion() const override { return version_; }
  ClipHost* childByName(std::u16string_view name, bool caseSensitive) const override;
  std::vector<ClipHost*> children() const override;

  Value getProperty(ClipProperty property) override;
  void setProperty(ClipProperty property, const Value& value) override;

  int currentFrame() const override { return frame_; }
  int totalFrames() const override { return totalFrames_; }
  void gotoFrame(int frame, bool play) override;
  bool gotoLabel(std::u16string_view label, bool play) override;
  void play() override { playing_ = true; }
  void stop() override { playing_ = false; }

  ClipHost* createEmptyMovieClip(std::u16string_view name, int depth) override;
  ClipHost* attachMovie(std::u16string_view symbol, std::u16string_view name, int depth) override;
  ClipHost* createTextField(std::u16string_view name, int depth, double x, double y, double w,
                            double h) override;
  void removeClip() override;
  int depth() const override { return depth_; }
  void swapDepths(int depth) override;
  int nextHighestDepth() const override;
  ClipHost* instanceAtDepth(int depth) const override;
  std::u16string text() const override { return text_; }
  void setText(std::u16string_view text) override { text_ = std::u16string(text); }

  bool playing() const { return playing_; }
  // Timeline clips placed by the runner: depth in script terms (below 0),
  // the sprite they show and the frame whose contents are applied.
  HeadlessClip* placeChild(std::u16string_view name, int depth, int totalFrames);
  void removeChildAt(int depth);
  void removeTimelineChildren();
  // Going back to an earlier frame: the timeline's children leave the clip,
  // and those the replayed frames place again come back with restoreChild.
  std::map<int, std::unique_ptr<HeadlessClip>> takeTimelineChildren();
  HeadlessClip* restoreChild(int depth, std::unique_ptr<HeadlessClip> child);
  int timelineId = -1;
  bool attachedByScript = false;
  // Finds an exported symbol for attachMovie: its timeline id and frame
  // count. Shared by a clip and the children made under it.
  using Library = std::function<bool(std::u16string_view symbol, int& timelineId, int& frames)>;
  void setLibrary(std::shared_ptr<const Library> library) { library_ = std::move(library); }
  int shownFrame = 0;
  void setCurrentFrame(int frame) { frame_ = frame; }
  // A goto asked for during a script, taken by the runner afterwards.
  int takePendingFrame();
  void setLabels(std::map<std::u16string, int> labels) { labels_ = std::move(labels); }
  void setUrl(std::u16string url) { url_ = std::move(url); }

 private:
  HeadlessClip* addChild(std::u16string_view name, int depth, ClipType type);

  Vm* vm_;
  std::u16string name_;
  HeadlessClip* parent_;
  int version_;
  int totalFrames_;
  ClipType type_;
  int frame_ = 1;
  int pendingFrame_ = 0;
  bool playing_ = true;
  int depth_ = 0;
  double props_[static_cast<int>(ClipProperty::Count)] = {};
  bool visible_ = true;
  std::u16string text_;
  std::u16string url_;
  std::map<std::u16string, int> labels_;
  std::map<int, std::unique_ptr<HeadlessClip>> children_;
  std::shared_ptr<const Library> library_;
};

}  // namespace avm1
