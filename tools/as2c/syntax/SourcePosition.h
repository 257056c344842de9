#pragma once

#include <cstdint>

namespace orv::as2c {

// A place in the sources: which file (an index into SourceSet), and the
// 1-based line and column (columns count bytes, as editors on UTF-8 do for
// ASCII text).
struct SourcePosition {
  std::uint32_t file = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

}  // namespace orv::as2c
