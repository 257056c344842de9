#include "player/avm1/ScriptOperators.h"

#include <cmath>
#include <limits>

#include "player/avm1/Vm.h"

namespace avm1 {

Value scriptAdd(Vm& vm, const Value& a, const Value& b) {
  Value pa = vm.toPrimitive(a);
  Value pb = vm.toPrimitive(b);
  if (pa.isString() || pb.isString()) {
    // Strings stay as they are, so a long left side is shared, not copied.
    Value left = vm.toStringValue(pa);
    return Value::concat(left, vm.toStringValue(pb));
  }
  return Value(vm.toNumber(pa) + vm.toNumber(pb));
}

Value scriptSubtract(Vm& vm, const Value& a, const Value& b) {
  return Value(vm.toNumber(a) - vm.toNumber(b));
}

Value scriptMultiply(Vm& vm, const Value& a, const Value& b) {
  return Value(vm.toNumber(a) * vm.toNumber(b));
}

Value scriptLess(Vm& vm, const Value& a, const Value& b) {
  Value pa = vm.toPrimitive(a, Vm::Hint::Number);
  // Two objects where the first has no primitive value: the player answers
  // false without asking the second for its valueOf.
  auto isPlainObject = [](const Value& v) {
    return v.isObject() && v.asObject()->kind() != ObjectKind::DisplayObject;
  };
  if (isPlainObject(pa) && isPlainObject(b)) return Value(false);
  Value pb = vm.toPrimitive(b, Vm::Hint::Number);
  if (pa.isString() && pb.isString()) return Value(pa.asString() < pb.asString());
  auto number = [&](const Value& p) {
    if (!p.isObject()) return vm.toNumber(p);
    // SWF 6 reads a plain object without a primitive value as 0; later
    // versions, like every version for clips, as NaN.
    return p.asObject()->kind() == ObjectKind::DisplayObject || vm.version() >= 7
               ? std::numeric_limits<double>::quiet_NaN()
               : 0.0;
  };
  double x = number(pa);
  double y = number(pb);
  if (std::isnan(x) || std::isnan(y)) return Value();
  return Value(x < y);
}

Value scriptLessOrEqual(Vm& vm, const Value& a, const Value& b) {
  Value greater = scriptLess(vm, b, a);
  if (greater.isUndefined()) return greater;
  return Value(!greater.asBoolean());
}

Value scriptAnd(Vm& vm, const Value& a, const Value& b) { return vm.toBoolean(a) ? b : a; }

Value scriptOr(Vm& vm, const Value& a, const Value& b) { return vm.toBoolean(a) ? a : b; }

}  // namespace avm1
