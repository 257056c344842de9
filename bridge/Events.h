#pragma once

#include <orv/ArgList.h>

#include <cstdint>
#include <string>

#include "bridge/FormLink.h"

// The events that the host raises into a form's movie. Each is delivered
// twice: as a call of its handler ("on" + event name) with plain arguments,
// and as a ScriptEvent text for the movie-side dispatcher. Senders call these
// functions and never build an event text themselves; a lost event is not
// reported.
namespace orv::events {

// Sizes in pixels: the client area and the window rectangle of a form.
struct FormSizes {
  std::int32_t clientWidth = 0;
  std::int32_t clientHeight = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

void raiseFormGainedFocus(FormLink& form);
void raiseFormLostFocus(FormLink& form);
void raiseAppExit(FormLink& form);
void raiseFormClose(FormLink& form);
void raiseFormMaximize(FormLink& form, const FormSizes& sizes);
void raiseFormMinimize(FormLink& form, const FormSizes& sizes);
// Raised on the main form right after its FormMinimize.
void raiseAppMinimize(FormLink& mainForm);
void raiseFormRestore(FormLink& form, const FormSizes& sizes);
// Raised on the main form right after its FormRestore.
void raiseAppRestore(FormLink& mainForm);
void raiseFormReposition(FormLink& form, std::int32_t x, std::int32_t y);
void raiseFormResize(FormLink& form, const FormSizes& sizes);
void raiseAppChangeFocus(FormLink& mainForm, bool active);
void raiseLeftHit(FormLink& form);
void raiseTopHit(FormLink& form);
void raiseRightHit(FormLink& form);
void raiseBottomHit(FormLink& form);
// The paths exactly as the system reported them.
void raiseDragDrop(FormLink& form, const ArgList& paths);
void raiseTimer(FormLink& form, std::int32_t timerId, std::int32_t count);
void raiseSplashClosed(FormLink& form);

// Menu events reach the dispatcher first; the handler is called only for
// items whose action is a function call. The label is the item's caption in
// its event form (see the menus).
void raiseMainMenuClick(FormLink& form, const std::u16string& label, bool callsFunction);
void raiseContextMenuClick(FormLink& form, const std::u16string& label, bool callsFunction);
void raiseTrayMenuClick(FormLink& form, const std::u16string& label, bool callsFunction);

}  // namespace orv::events
