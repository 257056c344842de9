#pragma once

#include <orv/RuntimeModule.h>

#include <cstdint>

#include "modules/ApplicationServices.h"

namespace orv {

// Switches the main form into full screen and back. Each direction acts
// only from the other state, so asking twice changes the window once.
class FullScreenSwitch {
 public:
  explicit FullScreenSwitch(ApplicationServices& app) : app_(app) {}

  // "true" or "false"; any other text changes nothing.
  void apply(const std::u16string& mode);
  bool isOn() const { return on_; }

 private:
  ApplicationServices& app_;
  bool on_ = false;
  std::uint32_t savedStyle_ = 0;
};

// orv.Application: ending the application, its windows and forms, the
// command line, environment and project variables, printing and speech.
class ApplicationModule final : public RuntimeModule {
 public:
  static constexpr char16_t kName[] = u"orv.Application";

  explicit ApplicationModule(ApplicationServices& app);

  bool initialise() override;
  void tick() override {}

  const FullScreenSwitch& fullScreen() const { return fullScreen_; }

 private:
  ApplicationServices& app_;
  FullScreenSwitch fullScreen_;
};

}  // namespace orv
