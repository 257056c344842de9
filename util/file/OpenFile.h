#pragma once

#include <cstdio>
#include <string>

namespace orv::file {

// Opens a C stream with a UTF-16 path: _wfopen on Windows, the UTF-8 form of
// the path elsewhere. Null when the file cannot be opened.
std::FILE* openFile(const std::u16string& path, const char* mode);

}  // namespace orv::file
