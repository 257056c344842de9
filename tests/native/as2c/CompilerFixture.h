#pragma once

// Compiles sources held in memory, for tests that need no files on disk.

#include <map>
#include <string>
#include <vector>

#include "tools/as2c/compiler/MovieCompiler.h"
#include "tools/as2c/syntax/SourceSet.h"

namespace orv::as2c::testing {

struct MemoryProject {
  std::map<std::string, std::string> files;  // path -> text

  FileReader reader() const {
    return [this](const std::string& path) -> std::optional<std::string> {
      auto found = files.find(path);
      if (found == files.end()) return std::nullopt;
      return found->second;
    };
  }

  // The frames of main.as (with class path "cp"), or the error message.
  struct Result {
    std::vector<CompiledFrame> frames;
    std::string error;
  };
  Result compile(int swfVersion = 8) const {
    SourceSet sources(reader());
    MovieOptions options;
    options.frames.push_back({"main.as", ""});
    options.classPath.push_back("cp");
    options.swfVersion = swfVersion;
    Result result;
    try {
      result.frames = compileFrames(options, sources);
    } catch (const CompileError& e) {
      result.error = sources.format(e);
    }
    return result;
  }
};

}  // namespace orv::as2c::testing
