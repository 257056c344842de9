#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// What a screensaver project does for the command line the system starts it
// with: "/s" (or nothing) runs it, "/p <window>" plays the form's preview
// movie inside that window of the screensaver settings, "/c" (the settings
// button, "/c:<window>" included) says that there are no settings. The
// switches are read case-insensitively with "/" or "-"; anything else, and
// a preview without a usable window, ends the program quietly.
struct ScreensaverStart {
  enum class Action { Run, Preview, ShowNoSettings, ExitQuietly };

  Action action = Action::Run;
  // The window to preview in (Preview only).
  std::uintptr_t previewWindow = 0;

  bool operator==(const ScreensaverStart&) const = default;
};

// The arguments as the shell's splitter gives them, the program first.
ScreensaverStart decideScreensaverStart(const std::vector<std::u16string>& arguments);

// The settings box: an information box with an OK button, captioned with the
// project title.
inline constexpr char16_t kNoSettingsText[] = u"This screensaver has no settings.";
void showNoSettingsMessage(const std::u16string& title);

}  // namespace orv
