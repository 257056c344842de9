// When a form's movie can take host calls. Events raised before then would be
// lost: at first the player holds no movie, then, for older movies, only the
// loader, which has none of the movie's handlers and listeners.
#include "forms/Form.h"

namespace orv {

void Form::raiseSplashClosed() {
  movieReadiness_.raiseWhenReady([this] { events::raiseSplashClosed(*link_); });
  startReadinessDeadline();
}

void Form::listenForScriptReady() {
  // The loader loads the real movie only after its announcement returns, so
  // the held events wait for the message queue rather than run inside it.
  link_->setScriptReadyListener([this] {
    if (formWindow_) PostMessageW(formWindow_, kMovieReadyMessage, 0, 0);
  });
}

// Counted from the moment the movie is in the player; until then there is
// nothing to wait for.
void Form::startReadinessDeadline() {
  if (!ready_ || !formWindow_ || movieReadiness_.isReady() || !movieReadiness_.isHolding()) return;
  SetTimer(formWindow_, kMovieReadyTimer, kMovieReadyDeadline, nullptr);
}

void Form::onMovieReady() {
  if (formWindow_) KillTimer(formWindow_, kMovieReadyTimer);
  movieReadiness_.markReady();
}

}  // namespace orv
