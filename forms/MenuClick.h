#pragma once

#include <string>
#include <string_view>

// What a menu click does in the movie besides its event.
namespace orv::menus {

// The caption in the form that event, handler, variable and frame names
// carry: "&" dropped, and "(", ")", ",", '"', ".", "{", "}" and space made
// "_" so that the name is one identifier. '&Open File...' gives
// 'Open_File___'.
std::u16string menuLabel(std::u16string_view caption);

// The event modes, matched exactly; any other word only raises the event.
enum class ClickAction { kEventOnly, kCallFunction, kSetVariable, kGotoFrame };
ClickAction clickAction(std::u16string_view mode);

// The movie variable that mode "variable" sets to "true".
std::u16string clickVariable(std::u16string_view label);

}  // namespace orv::menus
