#pragma once
// The script's own operators for natives that must give exactly what the
// same lines of script would: "+" concatenates when either side is text, "<"
// gives undefined when a side is NaN, "&&" gives its deciding operand.
#include "player/avm1/Value.h"

namespace avm1 {

class Vm;

// What an object brings to "+" and "==": what its valueOf gives (a date's
// toString from SWF 6), the object itself when that is an object, undefined
// without the method; a clip its target path. Primitives stay as they are.
Value operatorOperand(Vm& vm, const Value& v);

Value scriptAdd(Vm& vm, const Value& a, const Value& b);
Value scriptSubtract(Vm& vm, const Value& a, const Value& b);
Value scriptMultiply(Vm& vm, const Value& a, const Value& b);
Value scriptLess(Vm& vm, const Value& a, const Value& b);
// a <= b as the script computes it: !(b < a), undefined staying undefined.
Value scriptLessOrEqual(Vm& vm, const Value& a, const Value& b);
// a && b: a when it converts to false, else b.
Value scriptAnd(Vm& vm, const Value& a, const Value& b);
Value scriptOr(Vm& vm, const Value& a, const Value& b);

}  // namespace avm1
