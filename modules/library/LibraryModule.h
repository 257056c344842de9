#pragma once

#include <orv/RuntimeModule.h>

#include "modules/ApplicationServices.h"

namespace orv {

// orv.Application.Library: the project's embedded files written to disk or
// read as text.
class LibraryModule final : public RuntimeModule {
 public:
  static constexpr char16_t kName[] = u"orv.Application.Library";

  explicit LibraryModule(ApplicationServices& app);

  bool initialise() override;
  void tick() override {}

 private:
  ApplicationServices& app_;
};

}  // namespace orv
