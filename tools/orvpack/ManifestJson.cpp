#include "tools/orvpack/ManifestJson.h"

#include <set>
#include <string>
#include <vector>

#include "tools/orvpack/ManifestError.h"

namespace orv::pack {
namespace {

using nlohmann::json;

// Follows the parser through nested objects and arrays so that a duplicate
// key can be reported with its full field path.
class DuplicateKeyGuard {
 public:
  bool onEvent(json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        frames_.push_back(Frame{true, {}, {}, 0});
        break;
      case json::parse_event_t::array_start:
        frames_.push_back(Frame{false, {}, {}, 0});
        break;
      case json::parse_event_t::key: {
        Frame& top = frames_.back();
        std::string key = parsed.get<std::string>();
        if (!top.keys.insert(key).second) {
          throw ManifestError(pathTo(key), "the key stands twice in the same object");
        }
        top.key = std::move(key);
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        frames_.pop_back();
        valueCompleted();
        break;
      case json::parse_event_t::value:
        valueCompleted();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool isObject;
    std::set<std::string> keys;
    std::string key;    // the key of the value being read (objects)
    std::size_t index;  // the index of the value being read (arrays)
  };

  void valueCompleted() {
    if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
  }

  std::string pathTo(const std::string& key) const {
    std::string path;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      if (frame.isObject) {
        if (!path.empty()) path += '.';
        path += frame.key;
      } else {
        path += '[' + std::to_string(frame.index) + ']';
      }
    }
    if (!path.empty()) path += '.';
    return path + key;
  }

  std::vector<Frame> frames_;
};

// nlohmann's messages begin with an internal tag; the author needs only the
// line, the column and what was wrong.
std::string withoutExceptionTag(const std::string& message) {
  const auto end = message.find("] ");
  return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos
             ? message.substr(end + 2)
             : message;
}

}  // namespace

nlohmann::json parseManifestJson(std::string_view text) {
  DuplicateKeyGuard guard;
  try {
    return json::parse(
        text.begin(), text.end(),
        [&guard](int, json::parse_event_t event, json& parsed) { return guard.onEvent(event, parsed); });
  } catch (const json::exception& error) {  // parse errors, and numbers beyond a double's range
    throw ManifestError("", "not valid JSON: " + withoutExceptionTag(error.what()));
  }
}

}  // namespace orv::pack
