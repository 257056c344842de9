/*
 * Builds an event text by appending in call order. Event "e" from class "c" with fields x=1 and
 * y=2 gives e{}c{}{}x<{v}>1<{!v!}>y<{v}>2.
 */
#include "bridge/ScriptEvent.h"

#include "util/text/Number.h"

namespace orv {

ScriptEvent::ScriptEvent(std::u16string_view eventName, std::u16string_view sourceClass) {
  text_.append(eventName).append(u"{}").append(sourceClass).append(u"{}{}");
}

ScriptEvent& ScriptEvent::field(std::u16string_view name, std::u16string_view value) {
  // Written before every field but the first, so no separator trails.
  if (hasFields_) text_.append(u"<{!v!}>");
  text_.append(name).append(u"<{v}>").append(value);
  hasFields_ = true;
  return *this;
}

ScriptEvent& ScriptEvent::field(std::u16string_view name, std::int32_t value) {
  return field(name, text::formatInt(value));
}

}  // namespace orv
