// Object: the root class, property reflection and ASSetPropFlags.
#include <cmath>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

Value objectToString(Vm&, Object* self, std::vector<Value>&) {
  if (self && self->isFunction()) return Value(u"[type Function]");
  return Value(u"[object Object]");
}

// ASSetPropFlags(object, names, set, clear): names are null (all), an
// array, or anything else read as a comma-separated string.
Value setPropFlags(Vm& vm, Object*, std::vector<Value>& args) {
  // A first argument that is no object ends the call with undefined. Only the target's own
  // properties are touched further down, not those it inherits.
  Object* target = arg(args, 0).asObject();
  if (!target) return Value();
  // The cast keeps the low 16 bits, the width of Property::flags: 0x10001 becomes 1.
  auto setBits = static_cast<std::uint16_t>(toUint32(vm.toNumber(arg(args, 2))));
  auto clearBits = static_cast<std::uint16_t>(
      arg(args, 3).isUndefined() ? 0 : toUint32(vm.toNumber(arg(args, 3))));
  // Bits are cleared before others are set, so a bit named in both stays set: flags 3 with clear 3
  // and set 1 give (3 & ~3) | 1 = 1.
  auto apply = [&](Property& p) { p.flags = static_cast<std::uint16_t>((p.flags & ~clearBits) | setBits); };
  Value names = arg(args, 1);
  if (names.isNull()) {
    target->properties().forEachMutable([&](const std::u16string&, Property& p) { apply(p); });
    return Value();
  }
  std::vector<std::u16string> list;
  if (Object* a = names.asObject(); a && a->kind() == ObjectKind::Array) {
    // A length of NaN gives 0 here, and the loop stops at 100000 names, so a huge length set by a
    // script cannot keep it running.
    int n = toClampedInt(vm.toNumber(vm.get(a, u"length")));
    for (int i = 0; i < n && i < 100000; ++i)
      list.push_back(vm.toString(vm.get(a, numberToString(static_cast<double>(i)))));
  } else {
    std::u16string text = vm.toString(names);
    std::size_t start = 0;
    // For "a,b" (size 3) the first round takes "a" and moves start to 2; the second finds no
    // comma, takes "b" and moves start to 4, which ends the loop. Nothing is trimmed, so "a, b"
    // names " b" with its space. An empty text or a trailing comma adds an empty name.
    while (start <= text.size()) {
      std::size_t comma = text.find(u',', start);
      if (comma == std::u16string::npos) comma = text.size();
      list.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
  }
  // The names are all collected before the first lookup, because reading the array goes through
  // the machine, while changing flags adds no entry that could move the found property. Names the
  // target lacks are skipped.
  for (const auto& name : list)
    if (Property* p = target->properties().find(name, vm.caseSensitive())) apply(*p);
  return Value();
}

}  // namespace

// Builds the class around the machine's existing object prototype instead of a new one, so the
// methods defined here reach the objects whose chain ends there.
void installObjectClass(Vm& vm) {
  Object* proto = vm.objectPrototype();
  Function* ctor = vm.newClass(
      u"Object",
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value {
        // Called as a function without a value to box, it gives a bare
        // object that has no prototype at all.
        Object* o = vm.toObject(arg(args, 0));
        return o ? Value(o) : Value(vm.newObject(nullptr));
      },
      [](Vm& vm, Object*, std::vector<Value>& args) -> Value {
        Object* o = vm.toObject(arg(args, 0));
        // Differs from the plain call in the fallback alone: newObject() without an argument,
        // where the call above passes a null prototype.
        return o ? Value(o) : Value(vm.newObject());
      },
      proto);
  // new Object() keeps Object.prototype without rewiring.
  vm.define(vm.global(), u"Object", static_cast<Object*>(ctor), propflags::DontEnum);

  defineMethod(vm, proto, u"toString", objectToString);
  defineMethod(vm, proto, u"toLocaleString", objectToString);
  defineMethod(vm, proto, u"valueOf",
               [](Vm&, Object* self, std::vector<Value>&) { return Value(self); });
  defineMethod(vm, proto, u"hasOwnProperty", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self || args.empty()) return Value(false);
    return Value(vm.hasOwnProperty(self, vm.toString(args[0])));
  });
  defineMethod(vm, proto, u"isPropertyEnumerable",
               [](Vm& vm, Object* self, std::vector<Value>& args) {
                 if (!self) return Value(false);
                 // Looks at the object itself, so an inherited property answers false, as does a
                 // missing one.
                 Property* p = vm.findOwn(self, vm.toString(arg(args, 0)));
                 return Value(p != nullptr && p->enumerable());
               });
  defineMethod(vm, proto, u"isPrototypeOf", [](Vm&, Object* self, std::vector<Value>& args) {
    Object* o = arg(args, 0).asObject();
    int depth = 0;
    // The walk starts at the argument's prototype, so an object is not reported as its own
    // prototype unless its chain loops back to it. A script can make such a loop through
    // "__proto__"; the limit of 256 links ends it with false.
    for (Object* cur = o ? o->proto() : nullptr; cur && depth < 256; cur = cur->proto(), ++depth)
      if (cur == self) return Value(true);
    return Value(false);
  });
  defineMethod(vm, proto, u"addProperty", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value(false);
    std::u16string name = vm.toString(arg(args, 0));
    Object* getter = arg(args, 1).asObject();
    Value setterValue = arg(args, 2);
    Object* setter = setterValue.asObject();
    // Checked before the map is touched, so a refused call leaves the object as it was.
    if (name.empty() || !getter || !getter->isFunction()) return Value(false);
    if (setter && !setter->isFunction()) return Value(false);
    // The setter must be a function or null (read-only).
    if (!setter && !setterValue.isNull()) return Value(false);
    // Searches this object's own map only: an inherited property of that name is left alone and
    // gets shadowed by a new one. A property already there keeps its flags.
    Property* p = self->properties().find(name, vm.caseSensitive());
    if (p) {
      // The stored value stays for the array methods, which read past
      // getters.
      p->getter = getter;
      p->setter = setter;
    } else {
      // The new property has flags 0, so for-in lists it.
      Property np;
      np.getter = getter;
      np.setter = setter;
      self->properties().add(name, np);
    }
    return Value(true);
  });
  defineMethod(vm, proto, u"watch", [](Vm& vm, Object* self, std::vector<Value>& args) {
    Object* callback = arg(args, 1).asObject();
    if (!self || !callback || !callback->isFunction()) return Value(false);
    std::u16string name = vm.toString(arg(args, 0));
    // Keeps one watcher per name: watching a name again swaps the callback and user data in place
    // and leaves the list's length unchanged. The property itself need not exist.
    for (Watcher& w : self->watchers) {
      if (w.name == name) {
        w.callback = callback;
        w.userData = arg(args, 2);
        return Value(true);
      }
    }
    self->watchers.push_back(Watcher{name, callback, arg(args, 2)});
    return Value(true);
  });
  defineMethod(vm, proto, u"unwatch", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value(false);
    std::u16string name = vm.toString(arg(args, 0));
    for (auto it = self->watchers.begin(); it != self->watchers.end(); ++it) {
      if (it->name == name) {
        // Erasing invalidates the iterator, so the loop must end here; watch keeps no second entry
        // of that name to look for.
        self->watchers.erase(it);
        return Value(true);
      }
    }
    return Value(false);
  });
  defineMethod(vm, ctor, u"registerClass", [](Vm& vm, Object*, std::vector<Value>& args) {
    // The class must be a function, or null to drop the registration.
    if (args.size() < 2) return Value(false);
    Object* cls = args[1].asObject();
    // asObject() alone cannot tell null from other values that are no object, so null is tested by
    // itself. It reaches registerClass as a null pointer, while undefined or a number is refused.
    if (!args[1].isNull() && !(cls && cls->isFunction())) return Value(false);
    vm.registerClass(vm.toString(args[0]), cls);
    return Value(true);
  });
  Function* flags = vm.newNative(u"ASSetPropFlags", setPropFlags);
  vm.define(vm.global(), u"ASSetPropFlags", static_cast<Object*>(flags), propflags::DontEnum);
  // Built-in prototypes hide their members from for-in.
}

}  // namespace avm1
