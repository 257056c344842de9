// One command's full road through the bridge (request XML in, reply XML
// out) against the cheapest thing any bridge must do with the same texts:
// copying the request in and the reply out.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bridge/ModuleRegistry.h"
#include "bridge/MoviePlayer.h"
#include "tests/native/bridge/JoinModule.h"
#include "tests/native/bridge/StubForm.h"
#include "util/diagnostics/Diagnostics.h"

namespace orv {
namespace {

const std::u16string kRequest =
    u"<invoke name=\"orv.Join.join\" returntype=\"xml\"><arguments><string>0</string>"
    u"<string>&lt;{vorn}&gt;&quot;one&quot;,&quot;two&quot;,&quot;three&quot;</string>"
    u"</arguments></invoke>";
const std::u16string kReply = u"<string>&quot;one|two|three&quot;</string>";

class NoPlayer : public MoviePlayer {
 public:
  bool hasPlayer() const override { return false; }
  bool setVariable(const std::u16string&, const std::u16string&) override { return false; }
  void callFunction(const std::u16string&) override {}
};

void RoundTrip(benchmark::State& state) {
  testing::JoinModule module;
  module.initialise();
  NoPlayer player;
  testing::StubForm stub(0);
  FormLink form(stub, u"main", false, player);
  ModuleRegistry registry;
  registry.registerModule(module.name(), &module);
  registry.addForm(0, &form);
  if (registry.handleFlashCall(kRequest) != kReply) state.SkipWithError("unexpected reply");
  for (auto _ : state) {
    std::u16string reply = registry.handleFlashCall(kRequest);
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RoundTrip);

void CopyRequestAndReply(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string request = kRequest;
    benchmark::DoNotOptimize(request.data());
    std::u16string reply = kReply;
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyRequestAndReply);

// The part of a round trip that is the diagnostics channel's: the trace line
// of the same command, written alone.
void TraceLine(benchmark::State& state) {
  const std::u16string line =
      u"orv.Join.join - &lt;{vorn}&gt;&quot;one&quot;,&quot;two&quot;,&quot;three&quot;";
  for (auto _ : state) diagnosticLine(line);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TraceLine);

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  // Every command writes its trace line to the diagnostics channel (stderr
  // here); the line is part of the round trip, the terminal is not.
  if (!std::freopen("/dev/null", "w", stderr)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
