#include "tools/orvpack/EmbeddedFileName.h"

namespace orv::pack {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view name) {
  const bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter && name.size() >= 2 && name[1] == ':';
}

}  // namespace

std::string checkEmbeddedFileName(std::string_view name) {
  if (name.empty()) return "an embedded file needs a name";
  if (name.find('\0') != std::string_view::npos) return "the name contains a zero character";
  if (isSeparator(name[0]) || hasDrive(name)) {
    return "the name is an absolute path; give a path relative to the folder the file is extracted to";
  }
  // Both separators count: the runtime runs on Windows, where either works.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") {
      return "the name climbs out of the extraction folder with \"..\"";
    }
    start = end + 1;
  }
  return {};
}

}  // namespace orv::pack
