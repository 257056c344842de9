#pragma once

#include <string>

namespace orv::as2c {

// Whether an instance of one of the player's own classes has this member, for
// classes that extend it: inside their methods a bare `_x` or `stop()` means
// the instance's member, as it does with the player's own compiler.
bool builtinClassHasMember(const std::string& className, const std::string& member);

}  // namespace orv::as2c
