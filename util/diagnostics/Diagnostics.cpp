#include "util/diagnostics/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "util/diagnostics/DiagnosticsChannel.h"
#include "util/text/Utf8.h"

namespace orv {
namespace {

// The opt-in trace file, opened once. Lines from several threads must not
// interleave, so each append holds the lock until it is flushed.
class TraceFile {
 public:
  TraceFile() : file_(diagnostics::openTraceFile()) {}

  void append(std::u16string_view line) {
    if (!file_) return;
    std::string bytes = text::utf16ToUtf8(line);
    bytes.push_back('\n');
    std::lock_guard<std::mutex> guard(mutex_);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
  std::mutex mutex_;
};

TraceFile& traceFile() {
  // Never destroyed: threads may still write while the process exits, and
  // every line is flushed already.
  static TraceFile* file = new TraceFile();
  return *file;
}

}  // namespace

void diagnosticLine(std::u16string_view line) {
  diagnostics::writeToChannel(line);
  traceFile().append(line);
}

void traceLine(std::u16string_view line) { traceFile().append(line); }

}  // namespace orv
