// Number and Boolean: wrappers of the two primitive kinds.
#include <cmath>
#include <limits>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// Defines the Number and Boolean classes, whose values live in the primitive field of a wrapper
// object. A plain call converts its argument and returns a primitive, "new" wraps the converted
// value, and nativeInit turns an existing object into a wrapper for subclasses. The prototype
// methods check the receiver's kind before reading its primitive and fall back to NaN or false.
Value wrap(Vm& vm, const Value& v) { return vm.wrapPrimitive(v); }

// super(value) in a subclass constructor: "this" becomes the wrapper.
NativeFn initWrapper(ObjectKind kind, Value (*convert)(Vm&, std::vector<Value>&)) {
  // Changes the object in place and returns that same object, so self must not be null here.
  return [kind, convert](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    self->becomeKind(kind);
    self->primitive = convert(vm, args);
    return Value(self);
  };
}

// Tests the argument count, not its value: Number() is 0, while Number(undefined) goes through
// toNumber.
Value numberOf(Vm& vm, std::vector<Value>& args) {
  return Value(args.empty() ? 0.0 : vm.toNumber(args[0]));
}

// No argument counts as false, which "new" and subclass construction rely on.
Value booleanOf(Vm& vm, std::vector<Value>& args) {
  return Value(!args.empty() && vm.toBoolean(args[0]));
}

// Called as a function without an argument, Boolean() gives undefined, not false.
Value booleanCalled(Vm& vm, std::vector<Value>& args) {
  if (args.empty()) return Value();
  return booleanOf(vm, args);
}

// A receiver of another kind gives NaN instead of an error, so toString on it prints "NaN" in base
// 10.
double selfNumber(Vm& vm, Object* self) {
  (void)vm;
  if (self && self->kind() == ObjectKind::Number) return self->primitive.asNumber();
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

void installNumberAndBoolean(Vm& vm) {
  const std::uint16_t constant = propflags::DontEnum | propflags::DontDelete | propflags::ReadOnly;

  // The first function handles a plain call and the second handles "new".
  Function* number = defineClass(
      vm, u"Number",
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value { return numberOf(vm, args); },
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value {
        return wrap(vm, numberOf(vm, args));
      });
  number->nativeInit = initWrapper(ObjectKind::Number, numberOf);
  Object* numberProto = vm.prototypeOf(u"Number");
  // The player's largest number is the 15-digit decimal it prints, a little
  // below the largest double.
  vm.define(number, u"MAX_VALUE", Value(1.79769313486231e+308), constant);
  // This is the smallest positive subnormal, about 4.94e-324; numeric_limits min() would give the
  // far larger smallest normal double.
  vm.define(number, u"MIN_VALUE", Value(std::numeric_limits<double>::denorm_min()), constant);
  vm.define(number, u"NaN", Value(std::numeric_limits<double>::quiet_NaN()), constant);
  vm.define(number, u"NEGATIVE_INFINITY", Value(-std::numeric_limits<double>::infinity()), constant);
  vm.define(number, u"POSITIVE_INFINITY", Value(std::numeric_limits<double>::infinity()), constant);
  defineMethod(vm, numberProto, u"toString", [](Vm& vm, Object* self, std::vector<Value>& args) {
    double n = selfNumber(vm, self);
    // A radix outside 2 to 36 is passed on and prints in base 10. With 16, 255 prints as "ff";
    // with 2, -5 prints as "-101".
    int radix = arg(args, 0).isUndefined() ? 10 : vm.toInt32(args[0]);
    return Value(numberToStringRadix(n, radix));
  });
  defineMethod(vm, numberProto, u"valueOf", [](Vm& vm, Object* self, std::vector<Value>&) {
    return Value(selfNumber(vm, self));
  });

  // The two paths differ without an argument: Boolean() is undefined, but new Boolean() wraps
  // false.
  Function* boolean = defineClass(
      vm, u"Boolean",
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value { return booleanCalled(vm, args); },
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value {
        return wrap(vm, booleanOf(vm, args));
      });
  // Uses booleanOf, not booleanCalled, so super() without an argument stores a real false that
  // asBoolean can read.
  boolean->nativeInit = initWrapper(ObjectKind::Boolean, booleanOf);
  Object* booleanProto = vm.prototypeOf(u"Boolean");
  // Any receiver that is not a Boolean wrapper reads as false, so both methods below answer for it
  // too.
  auto selfBool = [](Object* self) {
    return self && self->kind() == ObjectKind::Boolean && self->primitive.asBoolean();
  };
  defineMethod(vm, booleanProto, u"toString", [selfBool](Vm&, Object* self, std::vector<Value>&) {
    return Value(selfBool(self) ? u"true" : u"false");
  });
  defineMethod(vm, booleanProto, u"valueOf", [selfBool](Vm&, Object* self, std::vector<Value>&) {
    return Value(selfBool(self));
  });
}

}  // namespace avm1
