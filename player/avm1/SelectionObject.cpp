// Selection: which object has the keyboard focus. Without text fields on a
// headless stage there is no caret, so the index queries answer -1.
#include "player/avm1/Activation.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

struct FocusState : NativeState {
  Object* focus = nullptr;
  void trace(Tracer& tracer) override { tracer.mark(focus); }
};

FocusState& focusOf(Object* selection) {
  return *static_cast<FocusState*>(selection->nativeState.get());
}

Value focusValue(Object* focus) { return focus ? Value(focus) : Value::null(); }

}  // namespace

void installSelectionObject(Vm& vm) {
  Object* selection = vm.newObject();
  selection->nativeState = std::make_unique<FocusState>();
  vm.define(vm.global(), u"Selection", selection, propflags::DontEnum);
  for (const char16_t* name : {u"getBeginIndex", u"getEndIndex", u"getCaretIndex"})
    defineMethod(vm, selection, name, [](Vm&, Object*, std::vector<Value>&) { return Value(-1.0); });
  defineMethod(vm, selection, u"setSelection", [](Vm&, Object*, std::vector<Value>&) { return Value(); });
  defineMethod(vm, selection, u"getFocus", [selection](Vm& vm, Object*, std::vector<Value>&) {
    Object* focus = focusOf(selection).focus;
    ClipHost* clip = focus ? vm.clipOf(Value(focus)) : nullptr;
    if (!clip) return Value::null();
    return Value(vm.targetPath(clip, false));
  });
  defineMethod(vm, selection, u"setFocus", [selection](Vm& vm, Object*, std::vector<Value>& args) {
    Value target = arg(args, 0);
    Object* next = nullptr;
    if (target.isString()) {
      ClipHost* base = vm.activation() ? vm.clipOf(Value(vm.activation()->target)) : nullptr;
      ClipHost* clip = base ? vm.resolveTarget(base, target.asString()) : nullptr;
      if (!clip) return Value(false);
      next = vm.objectForClip(clip);
    } else if (target.isObject()) {
      next = target.asObject();
    } else if (!target.isNullish()) {
      return Value(false);
    }
    FocusState& state = focusOf(selection);
    Object* old = state.focus;
    if (old == next) return Value(true);
    state.focus = next;
    if (old) vm.callMethod(Value(old), u"onKillFocus", {focusValue(next)});
    if (next) vm.callMethod(Value(next), u"onSetFocus", {focusValue(old)});
    vm.callMethod(Value(selection), u"broadcastMessage",
                  {Value(u"onSetFocus"), focusValue(old), focusValue(next)});
    return Value(true);
  });
}

}  // namespace avm1
