// Math: constants and functions; random() draws from the machine's seedable source.
#include <cmath>
#include <limits>

#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {
using Unary = double (*)(double);

void unary(Vm& vm, Object* math, std::u16string_view name, Unary fn) {
  defineMethod(vm, math, name, [fn](Vm& vm, Object*, std::vector<Value>& args) {
    if (args.empty()) return Value(std::numeric_limits<double>::quiet_NaN());
    return Value(fn(vm.toNumber(args[0])));
  });
}
}  // namespace

void installMath(Vm& vm) {
  Object* math = vm.newObject();
  vm.define(vm.global(), u"Math", math, propflags::DontEnum);
  const std::uint16_t constant = propflags::DontEnum | propflags::DontDelete | propflags::ReadOnly;
  vm.define(math, u"E", Value(2.718281828459045), constant);
  vm.define(math, u"LN10", Value(2.302585092994046), constant);
  vm.define(math, u"LN2", Value(0.6931471805599453), constant);
  vm.define(math, u"LOG10E", Value(0.4342944819032518), constant);
  vm.define(math, u"LOG2E", Value(1.4426950408889634), constant);
  vm.define(math, u"PI", Value(3.141592653589793), constant);
  vm.define(math, u"SQRT1_2", Value(0.7071067811865476), constant);
  vm.define(math, u"SQRT2", Value(1.4142135623730951), constant);

  unary(vm, math, u"abs", [](double x) { return std::fabs(x); });
  unary(vm, math, u"acos", [](double x) { return std::acos(x); });
  unary(vm, math, u"asin", [](double x) { return std::asin(x); });
  unary(vm, math, u"atan", [](double x) { return std::atan(x); });
  unary(vm, math, u"ceil", [](double x) { return std::ceil(x); });
  unary(vm, math, u"cos", [](double x) { return std::cos(x); });
  unary(vm, math, u"exp", [](double x) { return std::exp(x); });
  unary(vm, math, u"floor", [](double x) { return std::floor(x); });
  unary(vm, math, u"log", [](double x) { return std::log(x); });
  unary(vm, math, u"round", [](double x) { return std::floor(x + 0.5); });
  unary(vm, math, u"sin", [](double x) { return std::sin(x); });
  unary(vm, math, u"sqrt", [](double x) { return std::sqrt(x); });
  unary(vm, math, u"tan", [](double x) { return std::tan(x); });
  defineMethod(vm, math, u"atan2", [](Vm& vm, Object*, std::vector<Value>& args) {
    return Value(std::atan2(vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1))));
  });
  defineMethod(vm, math, u"pow", [](Vm& vm, Object*, std::vector<Value>& args) {
    return Value(std::pow(vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1))));
  });
  defineMethod(vm, math, u"max", [](Vm& vm, Object*, std::vector<Value>& args) {
    double best = -std::numeric_limits<double>::infinity();
    for (const Value& v : args) {
      double n = vm.toNumber(v);
      if (std::isnan(n)) return Value(n);
      if (n > best) best = n;
    }
    return Value(best);
  });
  defineMethod(vm, math, u"min", [](Vm& vm, Object*, std::vector<Value>& args) {
    double best = std::numeric_limits<double>::infinity();
    for (const Value& v : args) {
      double n = vm.toNumber(v);
      if (std::isnan(n)) return Value(n);
      if (n < best) best = n;
    }
    return Value(best);
  });
  defineMethod(vm, math, u"random", [](Vm& vm, Object*, std::vector<Value>&) {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return Value(dist(vm.random()));
  });
}

}  // namespace avm1
