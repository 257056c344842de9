#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The text of one event as the movie-side dispatcher receives it:
// event name, "{}", source class, "{}{}", then the fields as
// name "<{v}>" value, separated by "<{!v!}>".
class ScriptEvent {
 public:
  ScriptEvent(std::u16string_view eventName, std::u16string_view sourceClass);

  ScriptEvent& field(std::u16string_view name, std::u16string_view value);
  ScriptEvent& field(std::u16string_view name, std::int32_t value);

  const std::u16string& text() const { return text_; }

 private:
  std::u16string text_;
  bool hasFields_ = false;
};

}  // namespace orv
