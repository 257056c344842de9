#pragma once

#include <filesystem>
#include <string>

#include "project/Bytes.h"

namespace orv::pack {

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so a failure at any point leaves either the old file or nothing,
// never a partial output. Returns the problem, or an empty text on success.
std::string writeReplacing(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace orv::pack
