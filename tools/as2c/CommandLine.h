#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/as2c/compiler/MovieCompiler.h"

namespace orv::as2c {

struct CommandLineResult {
  int exitCode = 0;
  std::string output;  // for stdout
  std::string errors;  // for stderr, one message a line
};

// Reads the options; nullopt with a message in `error` when they are wrong.
std::optional<MovieOptions> parseOptions(const std::vector<std::string>& args,
                                         std::string& outputPath, std::string& error);

// The whole tool: parse options, compile, and write the movie through a
// temporary file renamed into place, so a failed run leaves no output.
CommandLineResult runCommandLine(const std::vector<std::string>& args);

}  // namespace orv::as2c
