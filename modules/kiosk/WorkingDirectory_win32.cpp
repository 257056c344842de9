/*
 * Changes the directory with the wide-character Windows call, so the UTF-16 path needs no
 * conversion to a code page.
 */
#include "modules/kiosk/WorkingDirectory.h"

#include <windows.h>

#include "util/text/WideCast.h"

namespace orv::working_directory {

bool change(const std::u16string& folder) {
  return SetCurrentDirectoryW(text::wide(folder)) != FALSE;
}

}  // namespace orv::working_directory
