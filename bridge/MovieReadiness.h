#pragma once

#include <functional>
#include <vector>

namespace orv {

// Whether a form's movie can take host calls yet. Until its script side is
// up, a call into it is lost (no movie, or only the loader, which has no
// handlers), so events that must not be lost wait here and are raised once
// it is. UI thread only.
class MovieReadiness {
 public:
  using Raise = std::function<void()>;

  bool isReady() const { return ready_; }
  bool isHolding() const { return !held_.empty(); }

  // Raises at once when the movie is ready; otherwise holds the raise.
  void raiseWhenReady(Raise raise);

  // From now on raises run at once; the held ones run now, in the order they
  // came, each once.
  void markReady();

 private:
  bool ready_ = false;
  std::vector<Raise> held_;
};

}  // namespace orv
