#pragma once

#include <windows.h>

#include <string>

namespace orv {

// The start-up password prompt, dialog resource 150: an edit field (1000)
// with OK and Cancel. True when the user chose OK; `entered` then holds what
// was typed (at most 259 units).
inline constexpr int kPasswordDialog = 150;
inline constexpr int kPasswordField = 1000;

bool askPassword(HINSTANCE instance, const std::u16string& caption, std::u16string& entered);

}  // namespace orv
