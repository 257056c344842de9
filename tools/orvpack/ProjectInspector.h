#pragma once

#include <nlohmann/json.hpp>

#include "project/ProjectSettings.h"

namespace orv::pack {

struct InspectOptions {
  // Variable values and the password are printed only when asked for.
  bool showSecrets = false;
};

// The whole model in the manifest's own field names and words. Contents
// (movies, bitmaps, files) appear as their size and SHA-384 digest, so a
// packed file can be compared with its sources without printing its bytes.
// Values that have no word (a record orvpack did not write) appear as numbers.
nlohmann::ordered_json describeProject(const ProjectSettings& project, const InspectOptions& options);

}  // namespace orv::pack
