// flash.geom.ColorTransform: four multipliers and four offsets kept as
// numbers, reached through accessors on the prototype, and the packed "rgb"
// view of the offsets.
#include <array>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// In constructor order.
constexpr std::array<const char16_t*, 8> kFields = {
    u"redMultiplier", u"greenMultiplier", u"blueMultiplier", u"alphaMultiplier",
    u"redOffset",     u"greenOffset",     u"blueOffset",     u"alphaOffset"};
enum Field { RedMul, GreenMul, BlueMul, AlphaMul, RedOff, GreenOff, BlueOff, AlphaOff };

struct ColorTransformState : NativeState {
  std::array<double, 8> values{1, 1, 1, 1, 0, 0, 0, 0};
};

ColorTransformState* stateOf(const Value& v) {
  Object* o = v.asObject();
  return o ? dynamic_cast<ColorTransformState*>(o->nativeState.get()) : nullptr;
}

}  // namespace

void installGeomColorTransform(Vm& vm) {
  Object* proto = vm.newObject();
  NativeFn init = [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    if (!self) return Value();
    auto state = std::make_unique<ColorTransformState>();
    for (std::size_t i = 0; i < args.size() && i < kFields.size(); ++i)
      state->values[i] = vm.toNumber(args[i]);
    self->nativeState = std::move(state);
    return Value(self);
  };
  Function* ctor = vm.newClass(u"ColorTransform", init, nullptr, proto);
  vm.define(packageObject(vm, u"geom"), u"ColorTransform", Value(ctor));

  // The player lists these newest first: multipliers, offsets, rgb, concat, toString.
  const Field order[] = {AlphaMul, RedMul, GreenMul, BlueMul, AlphaOff, RedOff, GreenOff, BlueOff};
  for (Field f : order) {
    defineAccessor(
        vm, proto, kFields[f],
        [f](Vm&, Object* self, std::vector<Value>&) {
          ColorTransformState* s = stateOf(Value(self));
          return s ? Value(s->values[f]) : Value();
        },
        [f](Vm& vm, Object* self, std::vector<Value>& args) {
          if (ColorTransformState* s = stateOf(Value(self))) s->values[f] = vm.toNumber(arg(args, 0));
          return Value();
        },
        0);
  }
  defineAccessor(
      vm, proto, u"rgb",
      [](Vm&, Object* self, std::vector<Value>&) {
        ColorTransformState* s = stateOf(Value(self));
        if (!s) return Value();
        std::uint32_t rgb = (toUint32(s->values[RedOff]) << 16) | (toUint32(s->values[GreenOff]) << 8) |
                            toUint32(s->values[BlueOff]);
        return Value(static_cast<double>(rgb));
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) {
        ColorTransformState* s = stateOf(Value(self));
        if (!s) return Value();
        std::uint32_t rgb = toUint32(vm.toNumber(arg(args, 0)));
        s->values[RedMul] = s->values[GreenMul] = s->values[BlueMul] = 0;
        s->values[RedOff] = (rgb >> 16) & 0xFF;
        s->values[GreenOff] = (rgb >> 8) & 0xFF;
        s->values[BlueOff] = rgb & 0xFF;
        return Value();
      },
      0);
  Function* concat = vm.newNative(u"concat", [](Vm&, Object* self, std::vector<Value>& args) {
    ColorTransformState* s = stateOf(Value(self));
    ColorTransformState* o = stateOf(arg(args, 0));
    if (!s || !o) return Value();
    for (int i = 0; i < 4; ++i) {
      s->values[4 + i] += s->values[i] * o->values[4 + i];
      s->values[i] *= o->values[i];
    }
    return Value();
  });
  vm.define(proto, u"concat", Value(concat));
  Function* toString = vm.newNative(u"toString", [](Vm&, Object* self, std::vector<Value>&) {
    ColorTransformState* s = stateOf(Value(self));
    if (!s) return Value();
    std::u16string out = u"(";
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      if (i > 0) out += u", ";
      out += kFields[i];
      out += u'=';
      out += numberToString(s->values[i]);
    }
    return Value(out + u")");
  });
  vm.define(proto, u"toString", Value(toString));
}

}  // namespace avm1
