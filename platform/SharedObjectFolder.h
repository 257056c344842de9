#pragma once

#include <string>

namespace orv {

// Where the runtime keeps movies' shared objects: on Windows
// "<application data>\<executable name>\Shared Objects", one folder per
// packed program; empty (none kept) where there is no such folder.
std::u16string sharedObjectFolder();

}  // namespace orv
