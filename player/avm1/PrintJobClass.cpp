// PrintJob: a headless player has no printer, so a job never starts and its
// page and paper sizes read as 0.
#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

void installPrintJobClass(Vm& vm) {
  Object* proto = vm.newObject();
  Function* ctor = vm.newClass(
      u"PrintJob", [](Vm&, Object*, std::vector<Value>&) { return Value(); }, nullptr, proto);
  vm.define(vm.global(), u"PrintJob", Value(ctor), propflags::DontEnum);
  defineMethod(vm, proto, u"start", [](Vm&, Object*, std::vector<Value>&) { return Value(false); });
  defineMethod(vm, proto, u"addPage", [](Vm&, Object*, std::vector<Value>&) { return Value(false); });
  defineMethod(vm, proto, u"send", [](Vm&, Object*, std::vector<Value>&) { return Value(); });
  // Read-only and listed by for-in, newest first: orientation comes first.
  for (const char16_t* name : {u"paperHeight", u"paperWidth", u"pageHeight", u"pageWidth", u"orientation"})
    defineAccessor(
        vm, proto, name, [](Vm&, Object*, std::vector<Value>&) { return Value(0.0); }, nullptr, 0);
}

}  // namespace avm1
