#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// Stored contents of the project (movies, files, images) as they travel
// between reader, model and writer.
using Bytes = std::vector<std::uint8_t>;

}  // namespace orv
