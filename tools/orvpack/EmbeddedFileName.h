#pragma once

#include <string>
#include <string_view>

namespace orv::pack {

// An embedded file is written below a folder that the movie chooses at run
// time, under its project name. A name that is absolute or climbs out with
// ".." would let the project write anywhere, so it is refused when packing.
// Returns the problem, or an empty text when the name is fine.
std::string checkEmbeddedFileName(std::string_view name);

}  // namespace orv::pack
