#pragma once
// A machine host for tests and benchmarks that call the machine directly:
// trace lines and diagnostics go nowhere, and both clocks stand at 0.
#include <string_view>

#include "player/avm1/VmHost.h"

namespace avm1::test {

class QuietVmHost : public VmHost {
 public:
  void trace(std::u16string_view) override {}
  void diagnostic(std::string_view) override {}
  double timerMs() override { return 0; }
  double nowMs() override { return 0; }
};

}  // namespace avm1::test
