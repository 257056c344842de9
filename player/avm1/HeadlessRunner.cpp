#include "player/avm1/HeadlessRunner.h"

#include <zlib.h>

#include <algorithm>

#include "util/text/Utf8.h"

namespace avm1 {

namespace {

constexpr int kTagShowFrame = 1;
constexpr int kTagDoAction = 12;
constexpr int kTagFrameLabel = 43;
constexpr int kTagDoInitAction = 59;
constexpr int kTagScriptLimits = 65;
// A file may claim at most this much uncompressed data.
constexpr std::uint32_t kMaxMovieBytes = 64u << 20;

bool inflateBody(const std::uint8_t* data, std::size_t size, std::uint32_t expected,
                 std::vector<std::uint8_t>& out) {
  out.resize(expected);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  std::size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  out.resize(produced);
  // A truncated stream still yields what it holds.
  return rc == Z_STREAM_END || rc == Z_BUF_ERROR || rc == Z_OK;
}

}  // namespace

bool readMovieScripts(const std::vector<std::uint8_t>& file, MovieScripts& out,
                      std::string* error) {
  auto fail = [&](const char* message) {
    if (error) *error = message;
    return false;
  };
  if (file.size() < 8) return fail("the file is too short for a SWF header");
  bool compressed = file[0] == 'C';
  if (!((file[0] == 'F' || file[0] == 'C') && file[1] == 'W' && file[2] == 'S'))
    return fail("not an FWS or CWS movie");
  out.swfVersion = file[3];
  std::uint32_t length = file[4] | (file[5] << 8) | (file[6] << 16) |
                         (static_cast<std::uint32_t>(file[7]) << 24);
  std::vector<std::uint8_t> body;
  if (compressed) {
    if (length < 8 || length - 8 > kMaxMovieBytes) return fail("the movie's length is not plausible");
    if (!inflateBody(file.data() + 8, file.size() - 8, length - 8, body))
      return fail("the compressed movie does not inflate");
  } else {
    body.assign(file.begin() + 8, file.end());
  }
  // The stage rectangle: 5-bit field size, four fields, byte-aligned.
  if (body.empty()) return fail("the movie has no header");
  int bits = body[0] >> 3;
  std::size_t pos = (5 + 4 * static_cast<std::size_t>(bits) + 7) / 8;
  if (pos + 4 > body.size()) return fail("the movie header is truncated");
  out.frameRate = body[pos + 1] + body[pos] / 256.0;
  out.frameCount = body[pos + 2] | (body[pos + 3] << 8);
  pos += 4;

  auto code = [&](std::size_t from, std::size_t to) {
    auto block = std::make_shared<CodeBlock>();
    block->bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(from),
                        body.begin() + static_cast<std::ptrdiff_t>(to));
    block->swfVersion = out.swfVersion;
    return block;
  };
  out.frames.clear();
  out.frames.emplace_back();
  while (pos + 2 <= body.size()) {
    std::uint16_t header = body[pos] | (body[pos + 1] << 8);
    pos += 2;
    int type = header >> 6;
    std::size_t size = header & 0x3F;
    if (size == 0x3F) {
      if (pos + 4 > body.size()) break;
      size = body[pos] | (body[pos + 1] << 8) | (body[pos + 2] << 16) |
             (static_cast<std::size_t>(body[pos + 3]) << 24);
      pos += 4;
    }
    if (size > body.size() - pos) size = body.size() - pos;  // a tag past the end is cut
    std::size_t end = pos + size;
    if (type == 0) break;
    switch (type) {
      case kTagShowFrame:
        out.frames.emplace_back();
        break;
      case kTagDoAction:
        out.frames.back().actions.push_back(code(pos, end));
        break;
      case kTagDoInitAction:
        if (size >= 2) out.frames.back().initActions.push_back(code(pos + 2, end));
        break;
      case kTagFrameLabel: {
        std::size_t z = pos;
        while (z < end && body[z] != 0) ++z;
        std::string raw(body.begin() + static_cast<std::ptrdiff_t>(pos),
                        body.begin() + static_cast<std::ptrdiff_t>(z));
        out.frames.back().label = orv::text::utf8ToUtf16(raw);
        break;
      }
      case kTagScriptLimits:
        if (size >= 4) {
          out.maxRecursion = body[pos] | (body[pos + 1] << 8);
          out.timeoutSeconds = body[pos + 2] | (body[pos + 3] << 8);
        }
        break;
      default:
        break;
    }
    pos = end;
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
