#pragma once

#include <string>
#include <string_view>

namespace orv {

class ApplicationServices;

namespace library {

// The folder, a separator unless the folder ends with one, and the name as
// given.
std::u16string joinFolder(std::u16string_view folder, std::u16string_view name);

// True for an embedded name that would leave the folder it is written to:
// an absolute path (a leading separator or a drive) or a ".." element.
bool leavesFolder(std::u16string_view name);

// Writes the plain contents of an embedded file to the target path (created
// or truncated). Nothing happens when either text is empty, the file is not
// embedded or the target cannot be opened (folders are not created); a write
// that stops early leaves a partial file. Nothing is reported.
void extractToFile(ApplicationServices& app, const std::u16string& fileName,
                   const std::u16string& targetPath);

// Writes every embedded file into the folder, in ascending name order. A
// name with a folder part needs that folder to exist; a name that would
// leave the folder is not written.
void extractAllTo(ApplicationServices& app, const std::u16string& folder);

// The contents as text, one character per byte, ending at the first zero
// byte; empty when the name is empty or not embedded.
std::u16string fileAsText(ApplicationServices& app, const std::u16string& fileName);

}  // namespace library
}  // namespace orv
