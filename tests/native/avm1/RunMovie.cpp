// avm1-run movie.swf [frames]: prints the movie's trace output, then any
// diagnostics on stderr. A debugging aid for the conformance cases.
#include <fstream>
#include <iostream>
#include <iterator>

#include "player/avm1/HeadlessRunner.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: avm1-run movie.swf [frames]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  avm1::HeadlessRunner runner;
  std::string error;
  if (!runner.loadMovie(file, &error)) {
    std::cerr << error << '\n';
    return 1;
  }
  runner.runFrames(argc > 2 ? std::atoi(argv[2]) : 1);
  std::cout << runner.traceText();
  for (const auto& line : runner.diagnostics()) std::cerr << line << '\n';
  return 0;
}
