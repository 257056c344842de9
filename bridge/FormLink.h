#pragma once

#include <orv/FormBase.h>

#include <functional>
#include <string>
#include <utility>

#include "bridge/MovieCallRoute.h"

namespace orv {

// What the bridge knows of one open form: the interface that module methods
// receive, the form's name and kind for the form list, and the route of its
// host-to-movie calls. The form owns it and registers it with the registry
// while it is open.
class FormLink {
 public:
  FormLink(FormBase& form, std::u16string name, bool transparent, MoviePlayer& player)
      : form_(form), name_(std::move(name)), transparent_(transparent), movie_(player) {}
  FormLink(const FormLink&) = delete;
  FormLink& operator=(const FormLink&) = delete;

  FormBase& form() const { return form_; }
  const std::u16string& name() const { return name_; }
  bool isTransparent() const { return transparent_; }
  MovieCallRoute& movie() { return movie_; }

  // The movie's script library has set itself up and can take host calls
  // once the script that said so has returned: the loader sends
  // "orv.initforms" just before it loads the real movie, the library of an
  // ActionScript 3 movie follows it with "orv.flash9ready". Told from inside
  // that script.
  void setScriptReadyListener(std::function<void()> listener) {
    scriptReady_ = std::move(listener);
  }
  void announceScriptReady() {
    if (scriptReady_) scriptReady_();
  }

 private:
  FormBase& form_;
  std::u16string name_;
  bool transparent_;
  MovieCallRoute movie_;
  std::function<void()> scriptReady_;
};

}  // namespace orv
