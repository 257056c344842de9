#pragma once

#include <cstdio>
#include <string_view>

// The platform's part of the diagnostics channel (DiagnosticsChannel_win32.cpp,
// DiagnosticsChannel_posix.cpp).
namespace orv::diagnostics {

// Writes one line to the platform's diagnostics output in a single call, so
// lines of different threads do not mix.
void writeToChannel(std::u16string_view line);

// The file that ORV_TRACE_FILE names, opened for appending in binary mode;
// null when the variable is unset or empty or the file cannot be opened.
std::FILE* openTraceFile();

}  // namespace orv::diagnostics
