#pragma once

#include <string_view>

namespace orv {

// The diagnostics channel: the debugger output (OutputDebugStringW) on
// Windows, stderr natively. When the environment variable ORV_TRACE_FILE
// names a file at the first line written, every diagnostics line and every
// movie trace() line is also appended to that file as UTF-8, one line each,
// flushed at once; otherwise there is no log file. Both calls are safe from
// any thread.

// One diagnostics line (without its line end).
void diagnosticLine(std::u16string_view line);

// One line that a movie traced: it goes to the trace file only.
void traceLine(std::u16string_view line);

}  // namespace orv
