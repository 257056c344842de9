// System, Key, Mouse and Stage: the parts a headless machine can answer.
#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

// This must run before installStageDisplayState, which looks up the global Stage and returns
// without defining displayState when there is none. Values that depend on the display go through
// functions that ask vm.displayHost() at each use, so a host may be set or replaced after
// installation.
void installSystemObjects(Vm& vm) {
  Object* system = vm.newObject();
  vm.define(vm.global(), u"System", system, propflags::DontEnum);
  Object* capabilities = vm.newObject();
  vm.define(system, u"capabilities", capabilities);
  // The capabilities are fixed values, so scripts see the same player whatever machine runs them.
  vm.define(capabilities, u"version", Value(u"WIN 8,0,0,0"));
  vm.define(capabilities, u"os", Value(u"Windows XP"));
  vm.define(capabilities, u"language", Value(u"en"));
  vm.define(capabilities, u"playerType", Value(u"StandAlone"));
  vm.define(capabilities, u"manufacturer", Value(u"Macromedia Windows"));
  vm.define(capabilities, u"hasAudio", Value(true));
  Object* security = vm.newObject();
  vm.define(system, u"security", security, propflags::DontEnum);
  // The property is built by hand with a getter and no setter, and the sandbox is looked up on
  // every read. Without a display host the answer is "localWithFile". DontEnum is not among its
  // flags, unlike those of the security object that holds it.
  Property sandbox;
  sandbox.getter = vm.newNative(u"sandboxType", [](Vm& vm, Object*, std::vector<Value>&) {
    DisplayHost* display = vm.displayHost();
    return Value(display ? display->sandboxType() : std::u16string(u"localWithFile"));
  });
  sandbox.flags = propflags::DontDelete;
  security->properties().add(u"sandboxType", sandbox);

  Object* key = vm.newObject();
  vm.define(vm.global(), u"Key", key, propflags::DontEnum);
  // These are the names scripts compare key codes with, such as Key.LEFT for 37. They are defined
  // read-only and undeletable, so one script can't change them for another.
  const std::pair<const char16_t*, int> codes[] = {
      {u"BACKSPACE", 8}, {u"TAB", 9},      {u"ENTER", 13},    {u"SHIFT", 16},  {u"CONTROL", 17},
      {u"CAPSLOCK", 20}, {u"ESCAPE", 27},  {u"SPACE", 32},    {u"PGUP", 33},   {u"PGDN", 34},
      {u"END", 35},      {u"HOME", 36},    {u"LEFT", 37},     {u"UP", 38},     {u"RIGHT", 39},
      {u"DOWN", 40},     {u"INSERT", 45},  {u"DELETEKEY", 46}};
  for (auto& [name, code] : codes)
    vm.define(key, name, Value(code), propflags::DontEnum | propflags::DontDelete | propflags::ReadOnly);
  // No key is ever reported as pressed. The 0 from getCode matches none of the constants above,
  // the lowest of which is 8.
  defineMethod(vm, key, u"isDown", [](Vm&, Object*, std::vector<Value>&) { return Value(false); });
  defineMethod(vm, key, u"getCode", [](Vm&, Object*, std::vector<Value>&) { return Value(0.0); });
  defineMethod(vm, key, u"getAscii", [](Vm&, Object*, std::vector<Value>&) { return Value(0.0); });

  Object* mouse = vm.newObject();
  vm.define(vm.global(), u"Mouse", mouse, propflags::DontEnum);
  // Both calls answer 1 every time and keep no state, so hiding twice in a row gives 1 twice.
  defineMethod(vm, mouse, u"show", [](Vm&, Object*, std::vector<Value>&) { return Value(1.0); });
  defineMethod(vm, mouse, u"hide", [](Vm&, Object*, std::vector<Value>&) { return Value(1.0); });

  Object* stage = vm.newObject();
  vm.define(vm.global(), u"Stage", stage, propflags::DontEnum);
  // One helper serves both dimensions. The getter captures width by value because it outlives this
  // call, while the helper itself may capture by reference since it is used only inside this
  // function.
  auto size = [&](const char16_t* name, bool width) {
    Function* getter = vm.newNative(name, [width](Vm& vm, Object*, std::vector<Value>&) {
      DisplayHost* display = vm.displayHost();
      // With no display there is no size to report, so the answer is undefined, whereas scaleMode
      // and align fall back to a default text.
      if (!display) return Value();
      return Value(width ? display->stageWidth() : display->stageHeight());
    });
    Property p;
    p.getter = getter;
    p.flags = propflags::DontDelete;
    stage->properties().add(name, p);
  };
  size(u"width", true);
  size(u"height", false);
  defineAccessor(
      vm, stage, u"scaleMode",
      [](Vm& vm, Object*, std::vector<Value>&) {
        DisplayHost* display = vm.displayHost();
        return Value(display ? display->stageScaleMode() : std::u16string(u"showAll"));
      },
      [](Vm& vm, Object*, std::vector<Value>& args) {
        // The text is handed to the host without any check of the mode name. With no host the
        // assignment is dropped and its value not even converted, so a later read still gives
        // "showAll".
        if (DisplayHost* display = vm.displayHost()) display->setStageScaleMode(vm.toString(arg(args, 0)));
        return Value();
      },
      propflags::DontEnum | propflags::DontDelete);
  defineAccessor(
      vm, stage, u"align",
      [](Vm& vm, Object*, std::vector<Value>&) {
        DisplayHost* display = vm.displayHost();
        return Value(display ? display->stageAlign() : std::u16string());
      },
      [](Vm& vm, Object*, std::vector<Value>& args) {
        // As with scaleMode, the host holds the value; nothing is stored on Stage itself.
        if (DisplayHost* display = vm.displayHost()) display->setStageAlign(vm.toString(arg(args, 0)));
        return Value();
      },
      propflags::DontEnum | propflags::DontDelete);
}

}  // namespace avm1
