/*
 * Changes the directory with chdir, which takes a byte string, so the UTF-16 path is converted to
 * UTF-8 first.
 */
#include "modules/kiosk/WorkingDirectory.h"

#include <unistd.h>

#include "util/text/Utf8.h"

namespace orv::working_directory {

bool change(const std::u16string& folder) {
  return chdir(text::utf16ToUtf8(folder).c_str()) == 0;
}

}  // namespace orv::working_directory
