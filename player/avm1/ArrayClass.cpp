// Array: elements are ordinary properties named by index; "length" is kept
// by the object itself.
#include <algorithm>
#include <cmath>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

constexpr int kCaseInsensitive = 1;
constexpr int kDescending = 2;
constexpr int kUniqueSort = 4;
constexpr int kReturnIndexedArray = 8;
constexpr int kNumeric = 16;

std::u16string key(double i) { return numberToString(i); }

double lengthOf(Vm& vm, Object* a) {
  double n = vm.toNumber(vm.get(a, u"length"));
  if (std::isnan(n) || n < 0) return 0;
  return std::min(std::floor(n), 4294967295.0);
}

// Array methods read an element from the object itself, never from its
// prototypes, as the player does.
Value element(Vm& vm, Object* a, double i) {
  std::u16string k = key(i);
  Property* p = vm.findOwn(a, k);
  if (!p) return Value();
  if (p->isVirtual()) return p->getter ? vm.call(p->getter, a, {}) : Value();
  return p->value;
}

std::vector<Value> elements(Vm& vm, Object* a) {
  std::vector<Value> out;
  double n = std::min(lengthOf(vm, a), 1e7);
  out.reserve(static_cast<std::size_t>(n));
  for (double i = 0; i < n; ++i) out.push_back(element(vm, a, i));
  return out;
}

void replaceElements(Vm& vm, Object* a, const std::vector<Value>& values) {
  vm.set(a, u"length", Value(0.0));
  for (std::size_t i = 0; i < values.size(); ++i) vm.set(a, key(static_cast<double>(i)), values[i]);
  vm.set(a, u"length", Value(static_cast<double>(values.size())));
}

double relativeIndex(Vm& vm, const Value& v, double length, double fallback) {
  if (v.isUndefined()) return fallback;
  double i = vm.toInteger(v);
  if (i < 0) i += length;
  return std::clamp(i, 0.0, length);
}

std::u16string join(Vm& vm, Object* a, const std::u16string& separator) {
  std::u16string out;
  double n = std::min(lengthOf(vm, a), 1e7);
  for (double i = 0; i < n; ++i) {
    if (i > 0) out += separator;
    out += vm.toString(element(vm, a, i));
  }
  return out;
}

// Compares two values for sort() with the option flags.
int compareValues(Vm& vm, const Value& x, const Value& y, int flags, Object* compare) {
  if (compare) {
    double r = vm.toNumber(vm.call(compare, Value::undefined(), {x, y}));
    if (std::isnan(r)) return 0;
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  if (flags & kNumeric) {
    if (x.isNumber() && y.isNumber()) {
      double a = x.asNumber(), b = y.asNumber();
      return a < b ? -1 : (a > b ? 1 : 0);
    }
  }
  std::u16string a = vm.toString(x);
  std::u16string b = vm.toString(y);
  if (flags & kCaseInsensitive) {
    a = foldCase(a);
    b = foldCase(b);
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

Value sortArray(Vm& vm, Object* self, const std::vector<Value>& values, Object* compare, int flags,
                const std::vector<Value>* keys = nullptr) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<Value> sortKeys = keys ? *keys : values;
  if (!compare) {
    // Primitives convert without running script, so each is converted once
    // here rather than at every comparison; objects still convert as they
    // are compared. Numbers stay numbers for a numeric sort.
    for (Value& k : sortKeys) {
      if (k.isObject() || ((flags & kNumeric) && k.isNumber())) continue;
      k = (flags & kCaseInsensitive) ? Value(foldCase(vm.toString(k))) : vm.toStringValue(k);
    }
  }
  bool duplicate = false;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Value& x = sortKeys[a];
    const Value& y = sortKeys[b];
    // Folding a folded text changes nothing, so two prepared strings compare
    // directly.
    int c;
    if (!compare && x.isString() && y.isString())
      c = x.asString().compare(y.asString());
    else if (!compare && (flags & kNumeric) && x.isNumber() && y.isNumber())
      c = x.asNumber() < y.asNumber() ? -1 : (x.asNumber() > y.asNumber() ? 1 : 0);
    else
      c = compareValues(vm, x, y, flags, compare);
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    if (c == 0) duplicate = true;
    return (flags & kDescending) ? c > 0 : c < 0;
  });
  if ((flags & kUniqueSort) && duplicate) return Value(0.0);
  if (flags & kReturnIndexedArray) {
    std::vector<Value> indices;
    for (std::size_t i : order) indices.push_back(Value(static_cast<double>(i)));
    return vm.newArray(indices);
  }
  std::vector<Value> sorted;
  for (std::size_t i : order) sorted.push_back(values[i]);
  replaceElements(vm, self, sorted);
  return Value(self);
}

Value construct(Vm& vm, Object*, std::vector<Value>& args) {
  if (args.size() == 1 && args[0].isNumber()) {
    Object* a = vm.newArray();
    // The player keeps whatever integer it is given, even a negative one.
    double n = args[0].asNumber();
    if (n == std::floor(n)) a->arrayLength = n;
    return a;
  }
  return vm.newArray(args);
}

}  // namespace

void installArrayClass(Vm& vm) {
  Function* ctor = defineClass(vm, u"Array", construct, construct);
  Object* proto = vm.prototypeOf(u"Array");
  vm.define(ctor, u"CASEINSENSITIVE", Value(1.0), propflags::DontEnum | propflags::DontDelete);
  vm.define(ctor, u"DESCENDING", Value(2.0), propflags::DontEnum | propflags::DontDelete);
  vm.define(ctor, u"UNIQUESORT", Value(4.0), propflags::DontEnum | propflags::DontDelete);
  vm.define(ctor, u"RETURNINDEXEDARRAY", Value(8.0), propflags::DontEnum | propflags::DontDelete);
  vm.define(ctor, u"NUMERIC", Value(16.0), propflags::DontEnum | propflags::DontDelete);

  defineMethod(vm, proto, u"push", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    double n = lengthOf(vm, self);
    for (const Value& v : args) vm.set(self, key(n++), v);
    vm.set(self, u"length", Value(n));
    return Value(n);
  });
  defineMethod(vm, proto, u"pop", [](Vm& vm, Object* self, std::vector<Value>&) {
    if (!self) return Value();
    double n = lengthOf(vm, self);
    if (n == 0) return Value();
    Value last = element(vm, self, n - 1);
    vm.set(self, u"length", Value(n - 1));
    return last;
  });
  defineMethod(vm, proto, u"shift", [](Vm& vm, Object* self, std::vector<Value>&) {
    if (!self) return Value();
    std::vector<Value> all = elements(vm, self);
    if (all.empty()) return Value();
    Value first = all.front();
    all.erase(all.begin());
    replaceElements(vm, self, all);
    return first;
  });
  defineMethod(vm, proto, u"unshift", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    std::vector<Value> all = elements(vm, self);
    all.insert(all.begin(), args.begin(), args.end());
    replaceElements(vm, self, all);
    return Value(static_cast<double>(all.size()));
  });
  defineMethod(vm, proto, u"slice", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    std::vector<Value> all = elements(vm, self);
    double n = static_cast<double>(all.size());
    double from = relativeIndex(vm, arg(args, 0), n, 0);
    double to = relativeIndex(vm, arg(args, 1), n, n);
    std::vector<Value> part;
    for (double i = from; i < to; ++i) part.push_back(all[static_cast<std::size_t>(i)]);
    return Value(vm.newArray(part));
  });
  defineMethod(vm, proto, u"splice", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self || args.empty()) return Value();
    std::vector<Value> all = elements(vm, self);
    double n = static_cast<double>(all.size());
    double from = relativeIndex(vm, args[0], n, 0);
    double count = args.size() > 1 ? std::clamp(vm.toInteger(args[1]), 0.0, n - from) : n - from;
    auto begin = all.begin() + static_cast<std::ptrdiff_t>(from);
    auto end = begin + static_cast<std::ptrdiff_t>(count);
    std::vector<Value> removed(begin, end);
    all.erase(begin, end);
    if (args.size() > 2)
      all.insert(all.begin() + static_cast<std::ptrdiff_t>(from), args.begin() + 2, args.end());
    replaceElements(vm, self, all);
    return Value(vm.newArray(removed));
  });
  auto joinFn = [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    std::u16string sep = arg(args, 0).isUndefined() ? u"," : vm.toString(args[0]);
    return Value(join(vm, self, sep));
  };
  defineMethod(vm, proto, u"join", joinFn);
  defineMethod(vm, proto, u"toString", [](Vm& vm, Object* self, std::vector<Value>&) {
    return self ? Value(join(vm, self, u",")) : Value();
  });
  defineMethod(vm, proto, u"reverse", [](Vm& vm, Object* self, std::vector<Value>&) {
    if (!self) return Value();
    std::vector<Value> all = elements(vm, self);
    std::reverse(all.begin(), all.end());
    replaceElements(vm, self, all);
    return Value(self);
  });
  defineMethod(vm, proto, u"concat", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    std::vector<Value> all = elements(vm, self);
    for (const Value& v : args) {
      Object* o = v.asObject();
      if (o && o->kind() == ObjectKind::Array) {
        std::vector<Value> more = elements(vm, o);
        all.insert(all.end(), more.begin(), more.end());
      } else {
        all.push_back(v);
      }
    }
    return Value(vm.newArray(all));
  });
  defineMethod(vm, proto, u"sort", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    Object* compare = nullptr;
    int flags = 0;
    std::size_t i = 0;
    if (Object* f = arg(args, 0).asObject(); f && f->isFunction()) {
      compare = f;
      i = 1;
    }
    if (i < args.size()) flags = vm.toInt32(args[i]);
    return sortArray(vm, self, elements(vm, self), compare, flags);
  });
  defineMethod(vm, proto, u"sortOn", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    std::u16string field = vm.toString(arg(args, 0));
    int flags = args.size() > 1 ? vm.toInt32(args[1]) : 0;
    std::vector<Value> values = elements(vm, self);
    std::vector<Value> keys;
    for (const Value& v : values) keys.push_back(vm.getMember(v, field));
    return sortArray(vm, self, values, nullptr, flags, &keys);
  });
}

}  // namespace avm1
