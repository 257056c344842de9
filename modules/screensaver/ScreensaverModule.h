#pragma once

#include <orv/RuntimeModule.h>

namespace orv {

// orv.Application.Screensaver, present in screensaver projects only: the
// movie chooses for its form whether a mouse movement and whether a key
// press end the screensaver.
class ScreensaverModule final : public RuntimeModule {
 public:
  static constexpr char16_t kName[] = u"orv.Application.Screensaver";

  ScreensaverModule();

  bool initialise() override;
  void tick() override {}
};

}  // namespace orv
