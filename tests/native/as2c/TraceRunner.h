#pragma once

// Compiles a movie and runs its first frames in the headless AVM1 runner,
// giving the trace output (or the compile error).

#include <string>

#include "player/avm1/HeadlessRunner.h"
#include "tests/native/as2c/CompilerFixture.h"
#include "tools/as2c/compiler/MovieCompiler.h"

namespace orv::as2c::testing {

inline std::string runTraces(const MovieOptions& options, SourceSet& sources, int frames = 1) {
  std::vector<std::uint8_t> movie;
  try {
    movie = compileMovie(options, sources);
  } catch (const CompileError& e) {
    return "compile error: " + sources.format(e);
  }
  avm1::RunnerOptions runnerOptions;
  runnerOptions.maxTimeoutSeconds = 3;
  avm1::HeadlessRunner runner(runnerOptions);
  std::string error;
  if (!runner.loadMovie(movie, &error)) return "load error: " + error;
  runner.runFrames(frames);
  return runner.traceText();
}

inline std::string MemoryProject::run(int frames, int swfVersion) const {
  SourceSet sources(reader());
  return runTraces(options(swfVersion), sources, frames);
}

}  // namespace orv::as2c::testing
