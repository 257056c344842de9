#include "player/avm1/HeadlessRunner.h"

#include <algorithm>

#include "player/swf/MovieReader.h"
#include "util/text/Utf8.h"

namespace avm1 {

bool readMovieScripts(const std::vector<std::uint8_t>& file, MovieScripts& out,
                      std::string* error) {
  orv::swf::ReadResult read = orv::swf::readMovie(file);
  if (!read.ok()) {
    if (error) *error = read.error;
    return false;
  }
  const orv::swf::Movie& movie = *read.movie;
  out.swfVersion = movie.header.version;
  out.frameRate = movie.header.framesPerSecond();
  out.frameCount = movie.header.frameCount;
  out.frames.clear();
  out.frames.emplace_back();
  auto code = [&](const std::vector<std::uint8_t>& bytes) {
    auto block = std::make_shared<CodeBlock>();
    block->bytes = bytes;
    block->swfVersion = out.swfVersion;
    return block;
  };
  for (const orv::swf::Tag& tag : movie.tags) {
    if (std::holds_alternative<orv::swf::ShowFrame>(tag.body)) {
      out.frames.emplace_back();
    } else if (auto* action = std::get_if<orv::swf::DoAction>(&tag.body)) {
      out.frames.back().actions.push_back(code(action->actions));
    } else if (auto* init = std::get_if<orv::swf::DoInitAction>(&tag.body)) {
      out.frames.back().initActions.push_back(code(init->actions));
    } else if (auto* label = std::get_if<orv::swf::FrameLabel>(&tag.body)) {
      out.frames.back().label = label->name;
    } else if (auto* limits = std::get_if<orv::swf::ScriptLimits>(&tag.body)) {
      out.maxRecursion = limits->maxRecursionDepth;
      out.timeoutSeconds = limits->scriptTimeoutSeconds;
    }
  }
  // The list after the last ShowFrame holds no frame of its own.
  if (out.frames.size() > 1 && out.frames.back().actions.empty() &&
      out.frames.back().initActions.empty())
    out.frames.pop_back();
  return true;
}

class HeadlessRunner::Display : public DisplayHost {
 public:
  explicit Display(HeadlessClip* root) : root_(root) {}
  ClipHost* level(int number) override { return number == 0 ? root_ : nullptr; }

 private:
  HeadlessClip* root_;
};

HeadlessRunner::HeadlessRunner(RunnerOptions options) : options_(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() {
  // Clips tell the machine when they go, so they go first.
  root_.reset();
}

void HeadlessRunner::setUp(int swfVersion) {
  root_.reset();
  vm_ = std::make_unique<Vm>(*this, swfVersion);
  vm_->seedRandom(options_.randomSeed);
  int frames = std::max<int>(1, static_cast<int>(movie_.frames.size()));
  root_ = std::make_unique<HeadlessClip>(vm_.get(), u"", nullptr, swfVersion, frames);
  std::map<std::u16string, int> labels;
  for (std::size_t i = 0; i < movie_.frames.size(); ++i)
    if (!movie_.frames[i].label.empty()) labels[movie_.frames[i].label] = static_cast<int>(i) + 1;
  root_->setLabels(labels);
  display_ = std::make_unique<Display>(root_.get());
  vm_->setDisplayHost(display_.get());
  ScriptLimits limits;
  if (movie_.maxRecursion > 0) limits.maxRecursion = movie_.maxRecursion;
  if (movie_.timeoutSeconds > 0) limits.timeoutSeconds = movie_.timeoutSeconds;
  if (options_.maxTimeoutSeconds > 0)
    limits.timeoutSeconds = std::min(limits.timeoutSeconds, options_.maxTimeoutSeconds);
  vm_->setLimits(limits);
  initDone_.assign(movie_.frames.size(), false);
}

bool HeadlessRunner::loadMovie(const std::vector<std::uint8_t>& file, std::string* error) {
  MovieScripts movie;
  if (!readMovieScripts(file, movie, error)) return false;
  movie_ = std::move(movie);
  setUp(movie_.swfVersion);
  return true;
}

void HeadlessRunner::loadActions(const std::vector<std::uint8_t>& actions, int swfVersion) {
  movie_ = MovieScripts{};
  movie_.swfVersion = swfVersion;
  auto block = std::make_shared<CodeBlock>();
  block->bytes = actions;
  block->swfVersion = swfVersion;
  movie_.frames.emplace_back();
  movie_.frames.back().actions.push_back(block);
  setUp(swfVersion);
}

void HeadlessRunner::runFrame(int frame) {
  auto index = static_cast<std::size_t>(frame - 1);
  if (index >= movie_.frames.size()) return;
  const FrameScripts& scripts = movie_.frames[index];
  if (!initDone_[index]) {
    initDone_[index] = true;
    for (const auto& block : scripts.initActions) vm_->runActions(block, root_.get());
  }
  for (const auto& block : scripts.actions) {
    vm_->runActions(block, root_.get());
    if (quit_) return;
  }
}

void HeadlessRunner::runFrames(int frames) {
  if (!vm_) return;
  double step = 1000.0 / (movie_.frameRate > 0 ? movie_.frameRate : 12);
  int current = 0;
  for (int i = 0; i < frames && !quit_; ++i) {
    int target;
    if (i == 0) {
      target = 1;
    } else if (root_->playing()) {
      target = current >= root_->totalFrames() ? 1 : current + 1;
    } else {
      target = current;
    }
    if (target != current) {
      root_->gotoFrame(target, root_->playing());
      root_->takePendingFrame();
      runFrame(target);
      current = target;
      // Gotos made by the frame's own scripts run their frame at once.
      for (int hops = 0; hops < 16 && !quit_; ++hops) {
        int pending = root_->takePendingFrame();
        if (pending == 0) break;
        current = pending;
        runFrame(pending);
      }
    }
    vm_->callHandler(root_.get(), u"onEnterFrame");
    if (quit_) break;
    clockMs_ += step;
    vm_->runTimers();
    vm_->collectGarbage();
  }
}

std::string HeadlessRunner::traceText() const { return orv::text::utf16ToUtf8(trace_); }

void HeadlessRunner::trace(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == 0) continue;
    trace_ += c == u'\r' ? u'\n' : c;
  }
  trace_ += u'\n';
}

void HeadlessRunner::diagnostic(std::string_view line) { diagnostics_.emplace_back(line); }

void HeadlessRunner::fscommand(std::u16string_view command, std::u16string_view args) {
  if (command == u"quit") quit_ = true;
  if (options_.fscommand) options_.fscommand(command, args);
}

std::u16string HeadlessRunner::externalCall(std::u16string_view request) {
  return options_.externalCall ? options_.externalCall(request) : std::u16string();
}

}  // namespace avm1
