#pragma once

#include <string>

namespace orv::working_directory {

// Makes the folder the process's current working directory; false when the
// system refuses (WorkingDirectory_win32.cpp, WorkingDirectory_posix.cpp).
bool change(const std::u16string& folder);

}  // namespace orv::working_directory
