/*
 * Lets the shell split the command line and copies the pieces into strings of its own. A failed
 * split gives an empty list.
 */
#include "modules/application/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include "util/text/WideCast.h"

namespace orv::command_line {

std::vector<std::u16string> processArguments() {
  std::vector<std::u16string> arguments;
  int count = 0;
  wchar_t** pieces = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!pieces) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(text::fromWide(pieces[i]));
  // One call frees the pointer array and its strings together.
  LocalFree(pieces);
  return arguments;
}

}  // namespace orv::command_line
