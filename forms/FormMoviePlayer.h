#pragma once

#include <windows.h>

#include <string>

#include "bridge/MoviePlayer.h"
#include "platform/PlayerHost.h"

namespace orv {

// The player requests through which the bridge calls into a form's movie,
// served by the form's player window. The window handle is read at each call,
// so the route works as soon as the window exists and stops when it is gone.
class FormMoviePlayer final : public MoviePlayer {
 public:
  FormMoviePlayer(PlayerHost& host, const HWND& playerWindow)
      : host_(host), playerWindow_(playerWindow) {}

  bool hasPlayer() const override { return playerWindow_ != nullptr; }

  bool setVariable(const std::u16string& name, const std::u16string& value) override {
    return playerWindow_ && host_.setVariable(playerWindow_, name, value);
  }

  void callFunction(const std::u16string& invokeRequest) override {
    if (!playerWindow_) return;
    std::u16string reply;
    host_.callFunction(playerWindow_, invokeRequest, reply);
  }

 private:
  PlayerHost& host_;
  const HWND& playerWindow_;
};

}  // namespace orv
