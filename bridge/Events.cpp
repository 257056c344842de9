/*
 * Turns host events into calls of the form's movie. Most functions go through raise(), which calls
 * the named handler with its arguments joined into one text and then hands a ScriptEvent to the
 * movie's dispatcher. Menu clicks go through raiseMenuClick(), which reverses that order and may
 * leave the handler call out. No state is kept here; both calls use the movie route of the given
 * form, so the form must stay alive until the function returns.
 */
#include "bridge/Events.h"

#include "bridge/ResultHelpers.h"
#include "bridge/ScriptEvent.h"
#include "bridge/TextHelpers.h"
#include "bridge/WireFormat.h"
#include "util/text/Number.h"

namespace orv::events {
namespace {

constexpr std::u16string_view kApplication = u"Application";
constexpr std::u16string_view kTrue = u"true";
constexpr std::u16string_view kFalse = u"false";

// Separators of the handler arguments, each chosen so that it cannot occur in
// that event's values.
constexpr std::u16string_view kComma = u",";
constexpr std::u16string_view kBar = u"|";
constexpr std::u16string_view kNone = u"";

// The separator travels with the joined text so that the receiver can cut it again; pass the same
// one the arguments were joined with.
void callHandler(FormLink& form, std::u16string_view handler, std::u16string_view arguments,
                 std::u16string_view separator) {
  form.movie().callMovie(std::u16string(handler), std::u16string(arguments),
                         std::u16string(separator));
}

void dispatch(FormLink& form, const ScriptEvent& event) {
  form.movie().callMovie(std::u16string(bridge::kDispatchEventFunction), event.text(), u"{}");
}

void raise(FormLink& form, std::u16string_view handler, std::u16string_view arguments,
           std::u16string_view separator, const ScriptEvent& event) {
  callHandler(form, handler, arguments, separator);
  dispatch(form, event);
}

// An application event whose only field is status.
void raiseStatus(FormLink& form, std::u16string_view eventName, std::u16string_view handler,
                 std::u16string_view arguments, std::u16string_view separator,
                 std::u16string_view status = kTrue) {
  raise(form, handler, arguments, separator,
        ScriptEvent(eventName, kApplication).field(u"status", status));
}

// The handler takes its values by position, the event by field name. A form "main" with an 800 x
// 600 client area in an 816 x 639 window gives the arguments "main,800,600,816,639", so the order
// of the list must stay as it is.
void raiseSizes(FormLink& form, std::u16string_view eventName, std::u16string_view handler,
                const FormSizes& sizes) {
  const ArgList arguments = {form.name(), text::formatInt(sizes.clientWidth),
                             text::formatInt(sizes.clientHeight), text::formatInt(sizes.width),
                             text::formatInt(sizes.height)};
  raise(form, handler, bridge::joinText(arguments, kComma), kComma,
        ScriptEvent(eventName, kApplication)
            .field(u"formname", form.name())
            .field(u"clientWidth", sizes.clientWidth)
            .field(u"clientHeight", sizes.clientHeight)
            .field(u"width", sizes.width)
            .field(u"height", sizes.height));
}

// The handler receives two arguments, "0" and "1", whichever side was hit; only the handler and
// event names tell the sides apart.
void raiseHit(FormLink& form, std::u16string_view eventName, std::u16string_view handler) {
  raiseStatus(form, eventName, handler, u"0|1", kBar);
}

// The label becomes part of both names: prefix "MenuClick_" and label "Open" give the event
// "MenuClick_Open" and the handler "onMenuClick_Open". A label that changes therefore stops
// reaching handlers written for the old one.
void raiseMenuClick(FormLink& form, std::u16string_view eventPrefix,
                    std::u16string_view sourceClass, const std::u16string& label,
                    bool callsFunction) {
  const std::u16string eventName = std::u16string(eventPrefix) + label;
  dispatch(form, ScriptEvent(eventName, sourceClass).field(u"status", kTrue));
  if (callsFunction) callHandler(form, u"on" + eventName, kTrue, kNone);
}

}  // namespace

void raiseFormGainedFocus(FormLink& form) {
  raise(form, u"onFormChangeFocus", form.name() + u",true", kComma,
        ScriptEvent(u"FormChangeFocus", kApplication).field(u"status", kTrue));
}

// Shares its event and handler names with the gained-focus case; the movie tells them apart by the
// value "false".
void raiseFormLostFocus(FormLink& form) {
  raise(form, u"onFormChangeFocus", form.name() + u",false", kComma,
        ScriptEvent(u"FormChangeFocus", kApplication).field(u"status", kFalse));
}

void raiseAppExit(FormLink& form) { raiseStatus(form, u"AppExit", u"onAppExit", kTrue, u"@{}@"); }

void raiseFormClose(FormLink& form) {
  raiseStatus(form, u"FormClose", u"onFormClose", kTrue, u"@{}@");
}

void raiseFormMaximize(FormLink& form, const FormSizes& sizes) {
  raiseSizes(form, u"FormMaximize", u"onFormMaximize", sizes);
}

void raiseFormMinimize(FormLink& form, const FormSizes& sizes) {
  raiseSizes(form, u"FormMinimize", u"onFormMinimize", sizes);
}

void raiseAppMinimize(FormLink& mainForm) {
  raiseStatus(mainForm, u"AppMinimize", u"onAppMinimize", kTrue, u"@");
}

void raiseFormRestore(FormLink& form, const FormSizes& sizes) {
  raiseSizes(form, u"FormRestore", u"onFormRestore", sizes);
}

void raiseAppRestore(FormLink& mainForm) {
  raiseStatus(mainForm, u"AppRestore", u"onAppRestore", kTrue, kNone);
}

// The name comes first, then the position: "main,100,50" for a form "main" at x 100, y 50.
void raiseFormReposition(FormLink& form, std::int32_t x, std::int32_t y) {
  const ArgList arguments = {form.name(), text::formatInt(x), text::formatInt(y)};
  raise(form, u"onFormReposition", bridge::joinText(arguments, kComma), kComma,
        ScriptEvent(u"FormReposition", kApplication)
            .field(u"formname", form.name())
            .field(u"x", x)
            .field(u"y", y));
}

void raiseFormResize(FormLink& form, const FormSizes& sizes) {
  raiseSizes(form, u"FormResize", u"onFormResize", sizes);
}

void raiseAppChangeFocus(FormLink& mainForm, bool active) {
  // One value serves as handler argument and event field. It has to be passed as the last argument
  // too, because raiseStatus() would otherwise report "true" for an application that became
  // inactive.
  const std::u16string_view status = active ? kTrue : kFalse;
  raiseStatus(mainForm, u"AppChangeFocus", u"onAppChangeFocus", status, kNone, status);
}

void raiseLeftHit(FormLink& form) { raiseHit(form, u"LeftHit", u"onLeftHit"); }
void raiseTopHit(FormLink& form) { raiseHit(form, u"TopHit", u"onTopHit"); }
void raiseRightHit(FormLink& form) { raiseHit(form, u"RightHit", u"onRightHit"); }
void raiseBottomHit(FormLink& form) { raiseHit(form, u"BottomHit", u"onBottomHit"); }

// The handler gets the whole list as one argument, for example "C:\a.txt|D:\b.txt": the separator
// passed with it does not occur in the paths, so nothing is cut. The bar can join them because
// Windows forbids it in file names. Only the event's copy has doubled backslashes, so the escaping
// must not touch the joined text itself.
void raiseDragDrop(FormLink& form, const ArgList& paths) {
  const std::u16string joined = bridge::joinText(paths, kBar);
  // The field is an array text, decoded by the movie side, so its
  // backslashes travel escaped.
  std::u16string escaped = joined;
  bridge::replaceAll(escaped, u"\\", u"\\\\");
  raise(
      form, u"onDragDrop", joined, u"@:@{}@",
      ScriptEvent(u"DragDrop", kApplication).field(u"files", bridge::toArrayResult(escaped, kBar)));
}

// The id is part of the names, so each timer has a handler of its own: timer 3 calls "onAppTimer3"
// and raises "Timer3". The count is the only value passed.
void raiseTimer(FormLink& form, std::int32_t timerId, std::int32_t count) {
  const std::u16string id = text::formatInt(timerId);
  raise(form, u"onAppTimer" + id, text::formatInt(count), u"@~~@}{~@~@}{~",
        ScriptEvent(u"Timer" + id, u"Application.Timer").field(u"count", count));
}

void raiseSplashClosed(FormLink& form) {
  // One empty argument: the empty text cut at the separator is one piece.
  raiseStatus(form, u"SplashClosed", u"onSplashClosed", kNone, u":@:{}@:@{}");
}

// The prefix and source class differ for the three menus, so equal labels in the main, context and
// tray menus still reach different handlers.
void raiseMainMenuClick(FormLink& form, const std::u16string& label, bool callsFunction) {
  raiseMenuClick(form, u"MenuClick_", u"Menu.Main", label, callsFunction);
}

void raiseContextMenuClick(FormLink& form, const std::u16string& label, bool callsFunction) {
  raiseMenuClick(form, u"ContextMenuClick_", u"Menu.Context", label, callsFunction);
}

void raiseTrayMenuClick(FormLink& form, const std::u16string& label, bool callsFunction) {
  raiseMenuClick(form, u"TrayMenuClick_", u"Menu.Tray", label, callsFunction);
}

}  // namespace orv::events
