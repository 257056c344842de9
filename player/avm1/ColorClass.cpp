// Color: tints a clip through its colour transform. The clip is looked up
// from the "target" property on every call (a clip, or a path from the
// calling clip), so a Color whose target names nothing does nothing and
// answers undefined.
#include <cmath>

#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

ClipHost* targetClip(Vm& vm, Object* self) {
  if (!self) return nullptr;
  Value target = vm.get(self, u"target");
  if (ClipHost* clip = vm.clipOf(target)) return clip;
  if (!target.isString() || target.asString().empty()) return nullptr;
  return vm.resolveTarget(callingClip(vm), target.asString());
}

// The player stores both halves as 16-bit fields, so large values wrap.
std::int16_t wrap16(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(std::trunc(std::fmod(v, 65536.0)))));
}

constexpr const char16_t* kMultipliers[4] = {u"ra", u"ga", u"ba", u"aa"};
constexpr const char16_t* kOffsets[4] = {u"rb", u"gb", u"bb", u"ab"};

}  // namespace

void installColorClass(Vm& vm) {
  NativeFn init = [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    if (self) vm.define(self, u"target", arg(args, 0), propflags::DontEnum | propflags::DontDelete);
    return Value();
  };
  Object* proto = vm.newObject();
  defineClass(vm, u"Color", init, nullptr, proto);

  defineMethod(vm, proto, u"getRGB", [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
    ClipHost* clip = targetClip(vm, self);
    auto t = clip ? clip->colorTransform() : std::nullopt;
    if (!t) return Value();
    return Value((t->add[0] << 16) | (t->add[1] << 8) | t->add[2]);
  });
  defineMethod(vm, proto, u"setRGB", [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    ClipHost* clip = targetClip(vm, self);
    auto t = clip ? clip->colorTransform() : std::nullopt;
    if (!t) return Value();
    const auto rgb = static_cast<std::uint32_t>(vm.toInt32(arg(args, 0)));
    for (int i = 0; i < 3; ++i) {
      t->multiply[i] = 0;
      t->add[i] = static_cast<std::int16_t>((rgb >> (16 - 8 * i)) & 0xFF);
    }
    clip->setColorTransform(*t);
    return Value();
  });
  defineMethod(vm, proto, u"getTransform", [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
    ClipHost* clip = targetClip(vm, self);
    auto t = clip ? clip->colorTransform() : std::nullopt;
    if (!t) return Value();
    Object* out = vm.newObject();
    for (int i = 0; i < 4; ++i) {
      vm.set(out, kMultipliers[i], Value(t->multiply[i] * 100.0 / 256.0));
      vm.set(out, kOffsets[i], Value(static_cast<int>(t->add[i])));
    }
    return Value(out);
  });
  defineMethod(vm, proto, u"setTransform", [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    ClipHost* clip = targetClip(vm, self);
    auto t = clip ? clip->colorTransform() : std::nullopt;
    Object* from = arg(args, 0).asObject();
    if (!t || !from) return Value();
    // Only the object's own fields change; percentages become 256ths.
    for (int i = 0; i < 4; ++i) {
      if (vm.hasOwnProperty(from, kMultipliers[i])) {
        double percent = vm.toNumber(vm.get(from, kMultipliers[i]));
        t->multiply[i] = wrap16(std::trunc(percent * 256.0 / 100.0));
      }
      if (vm.hasOwnProperty(from, kOffsets[i])) t->add[i] = wrap16(vm.toNumber(vm.get(from, kOffsets[i])));
    }
    clip->setColorTransform(*t);
    return Value();
  });
}

}  // namespace avm1
