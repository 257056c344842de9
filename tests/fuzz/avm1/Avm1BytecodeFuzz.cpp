// Runs arbitrary bytes as an action list: the first byte picks the SWF
// version, the rest is the code. Execution is bounded by the recursion limit
// and a short time limit per action list, so every input must end cleanly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/avm1/ExternalInterface.h"
#include "player/avm1/HeadlessRunner.h"
#include "util/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int version = 4 + data[0] % 6;
  std::vector<std::uint8_t> code(data + 1, data + size);
  avm1::RunnerOptions options;
  options.maxTimeoutSeconds = 0.05;
  // The host echoes each request back, which the movie then decodes.
  options.externalCall = [](std::u16string_view request) { return std::u16string(request); };
  avm1::HeadlessRunner runner(options);
  runner.loadActions(code, version);
  runner.runFrames(2);
  std::string text(data + 1, data + size);
  (void)avm1::external::decodeValue(runner.vm(), orv::text::utf8ToUtf16(text));
  (void)avm1::external::callFunction(runner.vm(), orv::text::utf8ToUtf16(text));
  return 0;
}
