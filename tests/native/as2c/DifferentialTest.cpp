// Each program under tests/data/as2c/programs, compiled and run in the
// headless runner, traces what the reference player traced for it
// (tests/data/as2c/expected, recorded by scripts/record-as2c-references.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/native/as2c/TraceRunner.h"

namespace orv::as2c {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ORV_TEST_DATA_DIR) / "as2c";

std::vector<std::string> programNames() {
  std::vector<std::string> names;
  std::error_code failed;
  for (const auto& e : fs::directory_iterator(kData / "programs", failed)) {
    if (e.path().extension() == ".as") names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class As2cDifferential : public ::testing::TestWithParam<std::string> {};

TEST_P(As2cDifferential, TracesWhatTheReferencePlayerTraced) {
  const std::string& name = GetParam();
  fs::path expectedPath = kData / "expected" / (name + ".txt");
  ASSERT_TRUE(fs::exists(expectedPath)) << "no reference trace; run "
                                           "scripts/record-as2c-references.sh " << name;
  MovieOptions options;
  options.frames.push_back({(kData / "programs" / (name + ".as")).string(), ""});
  options.classPath.push_back((kData / "classes").string());
  SourceSet sources;
  EXPECT_EQ(testing::runTraces(options, sources), readText(expectedPath));
}

INSTANTIATE_TEST_SUITE_P(Programs, As2cDifferential, ::testing::ValuesIn(programNames()),
                         [](const auto& info) {
                           std::string name = info.param;  // test names allow no '-'
                           for (auto& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace orv::as2c
