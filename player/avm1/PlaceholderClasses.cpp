// Classes and objects a headless player has no behaviour for yet. They exist
// so that movies testing for them (typeof, instanceof, a prototype to extend)
// see what the player shows; their instances are plain objects.
#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

Function* placeholderClass(Vm& vm, Object* holder, std::u16string_view name,
                           std::uint16_t flags = propflags::DontEnum) {
  Value existing = vm.get(holder, name);
  if (existing.isObject()) return nullptr;
  Function* ctor = vm.newClass(
      name, [](Vm&, Object*, std::vector<Value>&) { return Value(); }, nullptr, vm.newObject());
  vm.define(holder, name, Value(ctor), flags);
  return ctor;
}

}  // namespace

void installPlaceholderClasses(Vm& vm) {
  Object* global = vm.global();
  for (const char16_t* name :
       {u"Camera", u"LocalConnection", u"Microphone", u"NetConnection", u"NetStream",
        u"Video", u"XMLSocket"})
    placeholderClass(vm, global, name);
  if (!vm.get(global, u"Accessibility").isObject())
    vm.define(global, u"Accessibility", Value(vm.newObject()), propflags::DontEnum);
  if (Object* system = vm.get(global, u"System").asObject()) {
    if (!vm.get(system, u"security").isObject())
      vm.define(system, u"security", Value(vm.newObject()), propflags::DontEnum);
  }
  if (Object* textField = vm.get(global, u"TextField").asObject())
    // Style sheets arrived with SWF 7; older movies do not see the class.
    placeholderClass(vm, textField, u"StyleSheet", propflags::DontEnum | propflags::Version7);
  for (const char16_t* name :
       {u"BitmapFilter", u"BevelFilter", u"BlurFilter", u"ColorMatrixFilter", u"ConvolutionFilter",
        u"DropShadowFilter", u"GlowFilter", u"GradientBevelFilter",
        u"GradientGlowFilter"})
    placeholderClass(vm, packageObject(vm, u"filters"), name);
  placeholderClass(vm, packageObject(vm, u"net"), u"FileReference");
  placeholderClass(vm, packageObject(vm, u"text"), u"TextRenderer");
}

}  // namespace avm1
