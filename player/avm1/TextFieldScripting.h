#pragma once
// What the TextField prototype's parts share: finding the field behind
// "this" and the accessors of its text.
#include "player/avm1/DisplayHost.h"
#include "player/avm1/Object.h"

namespace avm1 {

class Vm;

// The text field a method was called on, or nullptr.
ClipHost* textFieldOf(Object* self);

struct TextFieldAccessor {
  NativeFn get;
  NativeFn set;
};

// text: assigned text takes the new-text format throughout.
TextFieldAccessor textAccessor();
// htmlText: the markup of the formatted text in an HTML field, the plain
// text in any other.
TextFieldAccessor htmlTextAccessor();
// textColor: the colour of text to come; assigned, of all the text too.
TextFieldAccessor textColorAccessor();
// The text colour is the colour of all the text and of text to come.
void colourAllText(ClipHost& field, const Value& color);
// getTextFormat, setTextFormat, getNewTextFormat and setNewTextFormat.
void installTextFormatMethods(Vm& vm, Object* textProto);

}  // namespace avm1
