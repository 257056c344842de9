#pragma once
// TextFormat objects as the rest of the engine hands them to scripts and
// reads them back.
#include "player/avm1/TextFormatValues.h"
#include "player/avm1/Value.h"

namespace avm1 {

class Object;
class Vm;

// A new TextFormat instance carrying the values.
Value newTextFormatObject(Vm& vm, const TextFormatValues& values);
// The values of a TextFormat instance; nullptr for any other value.
const TextFormatValues* textFormatValuesOf(const Value& value);

}  // namespace avm1
