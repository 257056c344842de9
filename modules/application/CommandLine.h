#pragma once

#include <string>
#include <vector>

namespace orv::command_line {

// The arguments of the running process, the program first: on Windows the
// process's command line cut by the shell's own splitter (CommandLine_win32.cpp),
// natively the arguments the process was started with (CommandLine_posix.cpp).
std::vector<std::u16string> processArguments();

}  // namespace orv::command_line
