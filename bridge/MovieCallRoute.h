#pragma once

#include <atomic>
#include <string>

#include "bridge/MoviePlayer.h"

namespace orv {

// How a form calls functions in its movie. ActionScript 2 movies are reached
// by setting the variable "orv.__callFunction"; a movie that announced itself
// as ActionScript 3 gets its handler calls through the callback
// "ORVAS3EVENTCALLBACK" instead. The event dispatcher is always reached
// through the variable, which the movie-side library serves on both routes.
class MovieCallRoute {
 public:
  explicit MovieCallRoute(MoviePlayer& player) : player_(player) {}

  // Calls a movie function or raises an event: the text is cut at the
  // separator and the pieces travel after the name, joined by "!}}v{}!".
  bool callMovie(const std::u16string& name, const std::u16string& text,
                 const std::u16string& separator);

  // Calls a named movie function with the pieces of the text as separate
  // string arguments.
  void callMovieFunction(const std::u16string& name, const std::u16string& text,
                         const std::u16string& separator);

  // The two player requests of the routes, also offered to modules through
  // the form interface.
  bool sendInvokeRequest(const std::u16string& invoke);
  bool setCallFunctionVariable(const std::u16string& name, const std::u16string& joined);

  // Set for good once the movie has sent "orv.flash9ready".
  void switchToActionScript3() { actionScript3_ = true; }
  bool isActionScript3() const { return actionScript3_; }

 private:
  MoviePlayer& player_;
  // Written on the UI thread, read by timer and poll threads raising events.
  std::atomic<bool> actionScript3_{false};
};

}  // namespace orv
