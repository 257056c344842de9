/*
 * Works out how a menu click reaches the movie: menuLabel() makes a name from the caption,
 * clickAction() picks the action for a mode word, and clickVariable() builds a variable name from
 * a label.
 */
#include "forms/MenuClick.h"

namespace orv::menus {

// Different captions can share a label: "A.B" and "A B" both give "A_B".
std::u16string menuLabel(std::u16string_view caption) {
  std::u16string label;
  label.reserve(caption.size());
  for (const char16_t unit : caption) {
    switch (unit) {
      case u'&':
        break;
      case u'(':
      case u')':
      case u',':
      case u'"':
      case u'.':
      case u'{':
      case u'}':
      case u' ':
        label.push_back(u'_');
        break;
      default:
        label.push_back(unit);
    }
  }
  return label;
}

ClickAction clickAction(std::u16string_view mode) {
  if (mode == u"function") return ClickAction::kCallFunction;
  if (mode == u"variable") return ClickAction::kSetVariable;
  if (mode == u"frame") return ClickAction::kGotoFrame;
  return ClickAction::kEventOnly;
}

std::u16string clickVariable(std::u16string_view label) { return u"menu_" + std::u16string(label); }

}  // namespace orv::menus
