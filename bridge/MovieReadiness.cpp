#include "bridge/MovieReadiness.h"

#include <utility>

namespace orv {

void MovieReadiness::raiseWhenReady(Raise raise) {
  if (ready_) {
    raise();
    return;
  }
  held_.push_back(std::move(raise));
}

void MovieReadiness::markReady() {
  ready_ = true;
  // Taken out first: a raise that runs movie script may come back here.
  std::vector<Raise> held = std::move(held_);
  held_.clear();
  for (Raise& raise : held) raise();
}

}  // namespace orv
