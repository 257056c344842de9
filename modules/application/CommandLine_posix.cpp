/*
 * Reads the process arguments from the proc file system and converts each from UTF-8. An
 * unreadable file yields an empty list.
 */
#include "modules/application/CommandLine.h"

#include <fstream>
#include <iterator>

#include "util/text/Utf8.h"

namespace orv::command_line {

std::vector<std::u16string> processArguments() {
  // The kernel keeps the arguments zero-separated.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    arguments.push_back(text::utf8ToUtf16(all.substr(start, end - start)));
    // Text after the last zero still counts as an argument: "a\0b" gives a and b, as "a\0b\0"
    // does.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

}  // namespace orv::command_line
