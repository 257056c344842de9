// Sound: the script side of a sound object. The engine plays no audio, so
// start and stop change nothing audible; what scripts can observe is kept:
// the volume and channel mix of the owner (a clip, or the whole movie when
// none is given) and the length of an attached library sound.
//
// A Sound remembers its owner as a target path, not as the clip: it reaches
// whatever the path names when a method runs, and nothing (methods answer
// undefined) when the path names no clip. Several Sound objects on one owner
// share its mix.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

struct SoundState : NativeState {
  bool wholeMovie = true;
  std::u16string ownerPath;  // resolved from the calling clip when relative
  std::optional<double> durationMs;
};

SoundState* soundOf(Object* self) {
  return self ? dynamic_cast<SoundState*>(self->nativeState.get()) : nullptr;
}

std::int32_t wrapped(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

ClipHost* ownerClip(Vm& vm, const SoundState& state) {
  return vm.resolveTarget(callingClip(vm), state.ownerPath);
}

class SoundMixes {
 public:
  // The mix a sound controls, or nullptr when its owner cannot be found.
  SoundTransform* of(Vm& vm, Object* self) {
    SoundState* state = soundOf(self);
    if (!state) return nullptr;
    if (state->wholeMovie) return &movieMix_;
    ClipHost* clip = ownerClip(vm, *state);
    return clip ? &clip->soundTransform() : nullptr;
  }

 private:
  SoundTransform movieMix_;
};

std::int32_t panOf(const SoundTransform& mix) {
  if (mix.leftToLeft != 100) return wrapped(100 - std::llabs(mix.leftToLeft));
  return wrapped(std::llabs(mix.rightToRight) - 100);
}

void setPan(SoundTransform& mix, std::int32_t pan) {
  mix.leftToRight = mix.rightToLeft = 0;
  mix.leftToLeft = pan >= 0 ? wrapped(100LL - pan) : 100;
  mix.rightToRight = pan >= 0 ? 100 : wrapped(100LL + pan);
}

struct MixField {
  const char16_t* name;
  std::int32_t SoundTransform::*field;
};
// In the order getTransform makes them (for-in lists them the other way round).
constexpr MixField kMixFields[] = {{u"ll", &SoundTransform::leftToLeft},
                                   {u"lr", &SoundTransform::leftToRight},
                                   {u"rr", &SoundTransform::rightToRight},
                                   {u"rl", &SoundTransform::rightToLeft}};

void construct(Vm& vm, Object* self, std::vector<Value>& args) {
  auto state = std::make_unique<SoundState>();
  Value owner = arg(args, 0);
  if (ClipHost* clip = vm.clipOf(owner)) {
    state->wholeMovie = false;
    state->ownerPath = vm.targetPath(clip, false);
  } else if (owner.isString()) {
    state->wholeMovie = false;
    state->ownerPath = owner.asString();
  } else if (owner.isObject()) {
    // Another object is asked for its text, as the player does, and the
    // sound then belongs to the whole movie.
    vm.toString(owner);
  }
  self->nativeState = std::move(state);
}

ClipHost* libraryClip(Vm& vm, Object* self) {
  SoundState* state = soundOf(self);
  if (!state) return nullptr;
  if (state->wholeMovie) return vm.displayHost() ? vm.displayHost()->level(0) : nullptr;
  return ownerClip(vm, *state);
}

Value duration(Object* self) {
  SoundState* state = soundOf(self);
  if (!state || !state->durationMs) return Value();
  return Value(std::round(*state->durationMs));
}

}  // namespace

void installSoundClass(Vm& vm) {
  auto mixes = std::make_shared<SoundMixes>();
  NativeFn init = [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    if (!self) return Value();
    construct(vm, self, args);
    return Value(self);
  };
  Object* proto = vm.newObject();
  defineClass(vm, u"Sound", init, nullptr, proto);

  defineMethod(vm, proto, u"getVolume", [mixes](Vm& vm, Object* self, std::vector<Value>&) {
    SoundTransform* mix = mixes->of(vm, self);
    return mix ? Value(mix->volume) : Value();
  });
  defineMethod(vm, proto, u"setVolume", [mixes](Vm& vm, Object* self, std::vector<Value>& args) {
    if (SoundTransform* mix = mixes->of(vm, self))
      mix->volume = args.empty() ? 0 : truncatedInt(vm.toNumber(args[0]));
    return Value();
  });
  defineMethod(vm, proto, u"getPan", [mixes](Vm& vm, Object* self, std::vector<Value>&) {
    SoundTransform* mix = mixes->of(vm, self);
    return mix ? Value(panOf(*mix)) : Value();
  });
  defineMethod(vm, proto, u"setPan", [mixes](Vm& vm, Object* self, std::vector<Value>& args) {
    if (SoundTransform* mix = mixes->of(vm, self))
      setPan(*mix, args.empty() ? 0 : truncatedInt(vm.toNumber(args[0])));
    return Value();
  });
  defineMethod(vm, proto, u"getTransform", [mixes](Vm& vm, Object* self, std::vector<Value>&) {
    SoundTransform* mix = mixes->of(vm, self);
    if (!mix) return Value();
    Object* out = vm.newObject();
    for (const MixField& f : kMixFields) vm.set(out, f.name, Value((*mix).*f.field));
    return Value(out);
  });
  defineMethod(vm, proto, u"setTransform", [mixes](Vm& vm, Object* self, std::vector<Value>& args) {
    SoundTransform* mix = mixes->of(vm, self);
    Object* from = arg(args, 0).asObject();
    if (!mix || !from) return Value();
    // Only the object's own gains count; the others stay as they are.
    for (const MixField& f : kMixFields)
      if (vm.hasOwnProperty(from, f.name)) (*mix).*f.field = vm.toInt32(vm.get(from, f.name));
    return Value();
  });
  defineMethod(vm, proto, u"attachSound", [](Vm& vm, Object* self, std::vector<Value>& args) {
    SoundState* state = soundOf(self);
    ClipHost* library = libraryClip(vm, self);
    if (!state || !library) return Value();
    if (auto length = library->exportedSoundDuration(vm.toString(arg(args, 0))))
      state->durationMs = length;
    return Value();
  });
  auto silent = [](Vm&, Object*, std::vector<Value>&) { return Value(); };
  defineMethod(vm, proto, u"start", silent);
  defineMethod(vm, proto, u"stop", silent);

  // Arrived with SWF 6.
  auto sinceSix = propflags::DontEnum | propflags::Version6;
  auto method6 = [&](const char16_t* name, NativeFn fn) {
    vm.define(proto, name, Value(vm.newNative(name, std::move(fn))), sinceSix);
  };
  method6(u"getDuration", [](Vm&, Object* self, std::vector<Value>&) { return duration(self); });
  method6(u"getPosition", [](Vm&, Object* self, std::vector<Value>&) {
    SoundState* state = soundOf(self);
    return state && state->durationMs ? Value(0) : Value();
  });
  method6(u"loadSound", silent);
  method6(u"getBytesLoaded", silent);
  method6(u"getBytesTotal", silent);
  defineAccessor(
      vm, proto, u"duration", [](Vm&, Object* self, std::vector<Value>&) { return duration(self); },
      nullptr, sinceSix);
  defineAccessor(
      vm, proto, u"position",
      [](Vm&, Object* self, std::vector<Value>&) {
        SoundState* state = soundOf(self);
        return state && state->durationMs ? Value(0) : Value();
      },
      nullptr, sinceSix);
}

}  // namespace avm1
