// Feeds arbitrary bytes to the compiler as a frame script and as a class
// file: every outcome must be a tree (and actions) or a CompileError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/as2c/compiler/MovieCompiler.h"
#include "tools/as2c/syntax/Parser.h"

using namespace orv::as2c;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto reader = [&text](const std::string& path) -> std::optional<std::string> {
    if (path == "main.as" || path == "cp/A.as") return text;
    return std::nullopt;
  };
  {
    SourceSet sources(reader);
    try {
      Parser(sources, sources.add("class.as", text)).parseClassFile();
    } catch (const CompileError&) {
    }
  }
  SourceSet sources(reader);
  MovieOptions options;
  options.frames.push_back({"main.as", ""});
  options.classPath.push_back("cp");
  try {
    compileFrames(options, sources);
  } catch (const CompileError& e) {
    (void)sources.format(e);
  }
  return 0;
}
