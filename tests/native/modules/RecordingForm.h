#pragma once

#include <string>
#include <vector>

#include "bridge/FormLink.h"
#include "tests/native/bridge/RecordingPlayer.h"
#include "tests/native/bridge/StubForm.h"

namespace orv::testing {

// A form that records the form-interface calls modules make, one line per
// call ("maximize", "shake 3", "mouseMoveExits 1"), and keeps the two
// screensaver options.
class RecordingForm : public StubForm {
 public:
  RecordingForm(std::int32_t id, std::vector<std::string>& log) : StubForm(id), log_(log) {}

  WindowHandle getWindow() override { return reinterpret_cast<WindowHandle>(0x1000 + getId()); }
  bool hide() override { return note("hide"); }
  bool maximize() override { return note("maximize"); }
  bool restore() override { return note("restore"); }
  bool shake(const std::u16string& count) override { return note("shake " + u8(count)); }
  bool enableExitHandler() override { return note("enableExitHandler"); }
  std::u16string getWindowState() override { return windowState; }
  bool setMouseMoveExits(bool exits) override {
    mouseMoveExits = exits;
    return note(std::string("mouseMoveExits ") + (exits ? "1" : "0"));
  }
  bool setKeyPressExits(bool exits) override {
    keyPressExits = exits;
    return note(std::string("keyPressExits ") + (exits ? "1" : "0"));
  }

  std::u16string windowState = u"nor";
  bool mouseMoveExits = true;
  bool keyPressExits = false;

 private:
  static std::string u8(const std::u16string& text) { return text::utf16ToUtf8(text); }
  bool note(std::string line) {
    log_.push_back(std::move(line));
    return true;
  }
  std::vector<std::string>& log_;
};

// A recording form registered under a name, with its recording player.
struct OpenForm {
  OpenForm(std::int32_t id, std::u16string name, std::vector<std::string>& log)
      : form(id, log), link(form, std::move(name), false, player) {}
  RecordingForm form;
  RecordingPlayer player;
  FormLink link;
};

}  // namespace orv::testing
