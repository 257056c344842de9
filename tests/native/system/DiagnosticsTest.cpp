#include "util/diagnostics/Diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "util/text/Utf8.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The trace file setting is read at the first line written, so the whole
// program shares one file, named before any test writes.
class TraceFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifdef _WIN32
    unsigned long process = GetCurrentProcessId();
#else
    unsigned long process = static_cast<unsigned long>(getpid());
#endif
    path_ = fs::temp_directory_path() / ("orv-trace-" + std::to_string(process) + ".log");
    fs::remove(path_);
#ifdef _WIN32
    SetEnvironmentVariableW(L"ORV_TRACE_FILE", path_.c_str());
#else
    setenv("ORV_TRACE_FILE", path_.c_str(), 1);
#endif
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }

  static std::vector<std::string> lines() {
    std::ifstream file(path_, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);) result.push_back(line);
    return result;
  }
  static bool hasLine(const std::string& wanted) {
    for (const std::string& line : lines()) {
      if (line == wanted) return true;
    }
    return false;
  }

  static fs::path path_;
};

fs::path TraceFile::path_;

TEST_F(TraceFile, ReceivesDiagnosticsAndTraceLinesAsUtf8) {
  diagnosticLine(u"command orv.Application.exit from form 0");
  traceLine(u"Caf\u00E9 \u20AC \U0001F600");
  EXPECT_TRUE(hasLine("command orv.Application.exit from form 0"));
  EXPECT_TRUE(hasLine("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
}

TEST_F(TraceFile, KeepsLinesOfConcurrentWritersWhole) {
  constexpr int kThreads = 6;
  constexpr int kLinesEach = 300;
  std::vector<std::thread> writers;
  for (int thread = 0; thread < kThreads; ++thread) {
    writers.emplace_back([thread] {
      for (int line = 0; line < kLinesEach; ++line) {
        std::string text = "writer " + std::to_string(thread) + " line " + std::to_string(line) +
                           " " + std::string(40, static_cast<char>('a' + thread));
        if (line % 2) {
          traceLine(text::utf8ToUtf16(text));
        } else {
          diagnosticLine(text::utf8ToUtf16(text));
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  std::set<std::string> seen;
  for (const std::string& line : lines()) {
    if (line.rfind("writer ", 0) == 0) seen.insert(line);
  }
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  for (const std::string& line : seen) {
    std::istringstream fields(line);
    std::string word, filler;
    int thread = -1, number = -1;
    fields >> word >> thread >> word >> number >> filler;
    EXPECT_EQ(filler, std::string(40, static_cast<char>('a' + thread))) << line;
  }
}

}  // namespace
}  // namespace orv
