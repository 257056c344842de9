// flash.filters: the filters scripts build, read back, clamp and clone. Each
// class is a table of fields in constructor order; an instance keeps the
// converted values, and a field reads back through a prototype accessor. The
// engine applies no filters when it draws.
#include <algorithm>
#include <cmath>
#include <memory>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

enum class FieldKind { Number, Quality, Color, Boolean, Type, NumberArray, ColorMatrix };

struct FilterField {
  const char16_t* name;
  FieldKind kind;
  double defaultValue;
  double min;
  double max;
};

struct FilterClass {
  const char16_t* name;
  // The player's category of native functions for the class, 0 where
  // unknown: its field accessors take the odd (getter) and even (setter)
  // numbers from 1, in field order.
  int nativeCategory;
  std::vector<FilterField> fields;
};

struct FilterState : NativeState {
  std::vector<Value> values;
};

FilterState* stateOf(Object* self) {
  return self ? dynamic_cast<FilterState*>(self->nativeState.get()) : nullptr;
}

constexpr double kHuge = 1e300;

FilterField blur(const char16_t* name) { return {name, FieldKind::Number, 4, 0, 255}; }
FilterField quality() { return {u"quality", FieldKind::Quality, 1, 0, 15}; }
FilterField strength(double byDefault) { return {u"strength", FieldKind::Number, byDefault, 0, 255}; }
FilterField alpha(const char16_t* name) { return {name, FieldKind::Number, 1, 0, 1}; }
FilterField color(const char16_t* name, double byDefault) { return {name, FieldKind::Color, byDefault, 0, 0}; }
FilterField flag(const char16_t* name, bool byDefault) {
  return {name, FieldKind::Boolean, byDefault ? 1.0 : 0.0, 0, 0};
}
FilterField number(const char16_t* name, double byDefault) {
  return {name, FieldKind::Number, byDefault, -kHuge, kHuge};
}
FilterField list(const char16_t* name) { return {name, FieldKind::NumberArray, 0, 0, 0}; }

const std::vector<FilterClass>& filterClasses() {
  static const std::vector<FilterClass> classes = {
      {u"BlurFilter", 1102, {blur(u"blurX"), blur(u"blurY"), quality()}},
      {u"GlowFilter", 0,
       {color(u"color", 0xFF0000), alpha(u"alpha"), {u"blurX", FieldKind::Number, 6, 0, 255},
        {u"blurY", FieldKind::Number, 6, 0, 255}, strength(2), quality(), flag(u"inner", false),
        flag(u"knockout", false)}},
      {u"DropShadowFilter", 0,
       {number(u"distance", 4), number(u"angle", 45), color(u"color", 0), alpha(u"alpha"), blur(u"blurX"),
        blur(u"blurY"), strength(1), quality(), flag(u"inner", false), flag(u"knockout", false),
        flag(u"hideObject", false)}},
      {u"BevelFilter", 0,
       {number(u"distance", 4), number(u"angle", 45), color(u"highlightColor", 0xFFFFFF),
        alpha(u"highlightAlpha"), color(u"shadowColor", 0), alpha(u"shadowAlpha"), blur(u"blurX"),
        blur(u"blurY"), strength(1), quality(), {u"type", FieldKind::Type, 0, 0, 0}, flag(u"knockout", false)}},
      {u"ColorMatrixFilter", 0, {{u"matrix", FieldKind::ColorMatrix, 0, 0, 0}}},
      {u"ConvolutionFilter", 1109,
       {{u"matrixX", FieldKind::Number, 0, 0, 15}, {u"matrixY", FieldKind::Number, 0, 0, 15}, list(u"matrix"),
        number(u"divisor", 1), number(u"bias", 0), flag(u"preserveAlpha", true), flag(u"clamp", true),
        color(u"color", 0), {u"alpha", FieldKind::Number, 0, 0, 1}}},
      {u"GradientGlowFilter", 0,
       {number(u"distance", 4), number(u"angle", 45), list(u"colors"), list(u"alphas"), list(u"ratios"),
        blur(u"blurX"), blur(u"blurY"), strength(1), quality(), {u"type", FieldKind::Type, 0, 0, 0},
        flag(u"knockout", false)}},
      {u"GradientBevelFilter", 0,
       {number(u"distance", 4), number(u"angle", 45), list(u"colors"), list(u"alphas"), list(u"ratios"),
        blur(u"blurX"), blur(u"blurY"), strength(1), quality(), {u"type", FieldKind::Type, 0, 0, 0},
        flag(u"knockout", false)}},
  };
  return classes;
}

std::vector<Value> numbersOf(Vm& vm, const Value& v) {
  std::vector<Value> out;
  Object* array = v.asObject();
  if (!array) return out;
  const double length = std::min(vm.toNumber(vm.get(array, u"length")), 65536.0);
  for (double i = 0; i < length; ++i) out.push_back(Value(vm.toNumber(vm.get(array, numberToString(i)))));
  return out;
}

// The identity matrix a ColorMatrixFilter starts from.
std::vector<Value> identityMatrix() {
  std::vector<Value> m(20, Value(0.0));
  for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i * 6)] = Value(1.0);
  return m;
}

// A stored value: arrays are kept as lists of numbers in an array object the
// getter copies, so a script changing what it read changes nothing.
Value defaultOf(Vm& vm, const FilterField& field) {
  switch (field.kind) {
    case FieldKind::Boolean: return Value(field.defaultValue != 0);
    case FieldKind::Type: return Value(u"inner");
    case FieldKind::NumberArray: return Value(vm.newArray());
    case FieldKind::ColorMatrix: return Value(vm.newArray(identityMatrix()));
    default: return Value(field.defaultValue);
  }
}

Value convert(Vm& vm, const FilterField& field, const Value& v) {
  switch (field.kind) {
    case FieldKind::Number: {
      const double n = vm.toNumber(v);
      return Value(std::isnan(n) ? field.min : std::clamp(n, field.min, field.max));
    }
    case FieldKind::Quality: return Value(static_cast<double>(std::clamp(vm.toInt32(v), 0, 15)));
    case FieldKind::Color: return Value(static_cast<double>(toUint32(vm.toNumber(v)) & 0xFFFFFF));
    case FieldKind::Boolean: return Value(vm.toBoolean(v));
    case FieldKind::Type: {
      const std::u16string type = vm.toString(v);
      return Value(type == u"inner" || type == u"outer" ? type : std::u16string(u"full"));
    }
    case FieldKind::NumberArray: return Value(vm.newArray(numbersOf(vm, v)));
    case FieldKind::ColorMatrix: {
      if (!v.isObject()) return defaultOf(vm, field);
      std::vector<Value> m = numbersOf(vm, v);
      m.resize(20, Value(0.0));
      return Value(vm.newArray(m));
    }
  }
  return Value();
}

Value readBack(Vm& vm, const Value& stored) {
  Object* array = stored.asObject();
  return array ? Value(vm.newArray(numbersOf(vm, stored))) : stored;
}

void installFilterClass(Vm& vm, Object* package, Object* baseProto, const FilterClass& cls) {
  Object* proto = vm.newObject(baseProto);
  const FilterClass* described = &cls;
  // Arguments are converted in order, even when super() runs a second time
  // on an object that is already a filter; that one keeps its values.
  NativeFn init = [described](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    if (!self) return Value();
    auto state = std::make_unique<FilterState>();
    for (std::size_t i = 0; i < described->fields.size(); ++i) {
      const FilterField& field = described->fields[i];
      state->values.push_back(i < args.size() && !args[i].isUndefined() ? convert(vm, field, args[i])
                                                                        : defaultOf(vm, field));
    }
    if (!stateOf(self)) self->nativeState = std::move(state);
    return Value(self);
  };
  Function* ctor = vm.newClass(cls.name, init, nullptr, proto);
  vm.define(package, cls.name, Value(ctor), propflags::DontEnum);
  for (std::size_t i = 0; i < cls.fields.size(); ++i) {
    const FilterField* field = &cls.fields[i];
    NativeFn getter = [i](Vm& vm, Object* self, std::vector<Value>&) -> Value {
      FilterState* s = stateOf(self);
      return s ? readBack(vm, s->values[i]) : Value();
    };
    NativeFn setter = [i, field](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
      if (FilterState* s = stateOf(self)) s->values[i] = convert(vm, *field, arg(args, 0));
      return Value();
    };
    if (cls.nativeCategory) {
      const int index = static_cast<int>(2 * i + 1);
      vm.registerNative(cls.nativeCategory, index, vm.newNative(field->name, getter));
      vm.registerNative(cls.nativeCategory, index + 1, vm.newNative(field->name, setter));
    }
    defineAccessor(vm, proto, field->name, std::move(getter), std::move(setter));
  }
  defineMethod(vm, proto, u"clone", [proto](Vm& vm, Object* self, std::vector<Value>&) -> Value {
    FilterState* s = stateOf(self);
    if (!s) return Value();
    Object* copy = vm.newObject(proto);
    auto state = std::make_unique<FilterState>();
    for (const Value& v : s->values) state->values.push_back(readBack(vm, v));
    copy->nativeState = std::move(state);
    return Value(copy);
  });
}

}  // namespace

void installFilterClasses(Vm& vm) {
  Object* package = packageObject(vm, u"filters");
  Object* baseProto = vm.newObject();
  Function* base = vm.newClass(
      u"BitmapFilter", [](Vm&, Object* self, std::vector<Value>&) { return Value(self); }, nullptr, baseProto);
  vm.define(package, u"BitmapFilter", Value(base), propflags::DontEnum);
  for (const FilterClass& cls : filterClasses()) installFilterClass(vm, package, baseProto, cls);
}

}  // namespace avm1
