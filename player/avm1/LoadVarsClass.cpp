// LoadVars: variables sent and received as URL-encoded "name=value" pairs.
#include "player/avm1/Builtins.h"
#include "player/avm1/UrlLoading.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// Sets each "name=value" pair of the text on the object; a pair without
// "=" sets an empty value.
void decodeInto(Vm& vm, Object* target, const std::u16string& text) {
  // Using <= lets an empty text make one harmless pass. The last pair ends at size(), so start
  // becomes size() + 1 and the loop stops: for "a=1&b" start goes 0, 4, 6.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'&', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      // The split comes before unescape, so an encoded & or = stays part of its name or value.
      // Only the first = divides: "a=b=c" sets a to "b=c".
      std::size_t eq = pair.find(u'=');
      std::u16string name = unescape(vm, pair.substr(0, eq));
      std::u16string value = eq == std::u16string::npos ? u"" : unescape(vm, pair.substr(eq + 1));
      if (!name.empty()) vm.set(target, name, Value(value));
    }
    start = end + 1;
  }
}

}  // namespace

void installLoadVarsClass(Vm& vm) {
  defineClass(vm, u"LoadVars", [](Vm&, Object*, std::vector<Value>&) { return Value(); }, nullptr);
  Object* proto = vm.prototypeOf(u"LoadVars");
  vm.define(proto, u"contentType", Value(u"application/x-www-form-urlencoded"), propflags::DontEnum);
  defineMethod(vm, proto, u"toString", [](Vm& vm, Object* self, std::vector<Value>&) {
    if (!self) return Value();
    std::u16string out;
    for (const std::u16string& name : vm.enumerate(self)) {
      Value value = vm.get(self, name);
      // Every entry adds at least its =, so out is empty only before the first one and no stray &
      // can lead the text.
      if (!out.empty()) out += u'&';
      out += escape(vm, name) + u'=' + escape(vm, vm.toString(value));
    }
    return Value(out);
  });
  defineMethod(vm, proto, u"decode", [](Vm& vm, Object* self, std::vector<Value>& args) {
    if (self && !args.empty()) decodeInto(vm, self, vm.toString(args[0]));
    return Value();
  });
  defineMethod(vm, proto, u"addRequestHeader", [](Vm&, Object*, std::vector<Value>&) { return Value(); });
  // Passing decodeInto gives loaded text the same parsing rules as decode().
  defineLoadingMethods(vm, proto, decodeInto);
}

}  // namespace avm1
