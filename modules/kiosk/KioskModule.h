#pragma once

#include <orv/RuntimeModule.h>

#include "modules/ApplicationServices.h"

namespace orv {

// orv.Application.Kiosk, present in kiosk projects only: system key
// combinations and parts of the shell switched off and on through the
// key-locking library.
class KioskModule final : public RuntimeModule {
 public:
  static constexpr char16_t kName[] = u"orv.Application.Kiosk";

  explicit KioskModule(ApplicationServices& app);

  // Loads the key-locking library; without it the module refuses.
  bool initialise() override;
  void tick() override {}

 private:
  ApplicationServices& app_;
};

}  // namespace orv
