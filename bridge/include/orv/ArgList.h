#pragma once

#include <string>
#include <vector>

namespace orv {

// The arguments of one script command, in the order the movie passed them.
using ArgList = std::vector<std::u16string>;

}  // namespace orv
