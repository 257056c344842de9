// as2c: compiles ActionScript 1/2 into an SWF movie.
//
//   as2c main.as -o main.swf [-cp DIR]... [--frame FILE[:LABEL]]...
//        [--swf-version N] [--width W] [--height H] [--fps R]
//        [--background RRGGBB] [--compress]

#include <cstdio>
#include <string>

#include "tools/as2c/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto result = orv::as2c::runCommandLine(args);
  if (!result.output.empty()) std::fputs(result.output.c_str(), stdout);
  if (!result.errors.empty()) std::fputs(result.errors.c_str(), stderr);
  return result.exitCode;
}
