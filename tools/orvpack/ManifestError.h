#pragma once

#include <stdexcept>
#include <string>

namespace orv::pack {

// A manifest that cannot be packed. The message starts with the path of the
// field at fault ("forms[0].window.style: ..."), so the author finds it
// without reading the packager's code.
class ManifestError : public std::runtime_error {
 public:
  ManifestError(const std::string& fieldPath, const std::string& problem)
      : std::runtime_error(fieldPath.empty() ? problem : fieldPath + ": " + problem) {}
};

}  // namespace orv::pack
