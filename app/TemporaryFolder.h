#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The private temporary folder of one run, "wrd%x.~lk" below the system's
// temporary path.

// The folder's name from the three values that make it differ between runs.
std::u16string temporaryFolderName(std::uint32_t milliseconds, std::uint32_t processId,
                                   std::uint32_t threadId);

// Creates a new folder and gives its path without a trailing backslash;
// empty when there is no temporary path or the folder exists already.
std::u16string createTemporaryFolder();

// Deletes the folder with everything in it; failures are ignored.
void removeTemporaryFolder(const std::u16string& folder);

}  // namespace orv
