#include "platform/SharedObjectFolder.h"

namespace orv {

// The runtime proper runs on Windows only; elsewhere movies keep their
// shared objects in memory.
std::u16string sharedObjectFolder() { return {}; }

}  // namespace orv
