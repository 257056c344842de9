// flash.filters.DisplacementMapFilter, for its script side: the map point
// the filter reads its map from. The engine applies no filters when it draws.
#include <cmath>
#include <memory>
#include <optional>

#include "player/avm1/Builtins.h"
#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

struct DisplacementMapState : NativeState {
  std::int32_t mapX = 0, mapY = 0;
};

DisplacementMapState* stateOf(Object* self) {
  return self ? dynamic_cast<DisplacementMapState*>(self->nativeState.get()) : nullptr;
}

// A coordinate converts as a truncating CPU conversion does; one whose
// valueOf throws becomes the lowest int, and the throw is kept for later.
std::int32_t coordinate(Vm& vm, const Value& v, std::optional<ScriptThrow>& thrown) {
  try {
    return truncatedInt(vm.toNumber(v));
  } catch (const ScriptThrow& t) {
    if (!thrown) thrown = t;
    return -2147483647 - 1;
  }
}

// Both coordinates are converted even when the first throws; a point that
// lacks one of them is the origin. The first throw then reaches the script.
void setMapPoint(Vm& vm, DisplacementMapState& state, const Value& v) {
  Object* point = v.asObject();
  if (!point) {
    state.mapX = state.mapY = 0;
    return;
  }
  const Value x = vm.get(point, u"x"), y = vm.get(point, u"y");
  std::optional<ScriptThrow> thrown;
  const bool complete = !x.isUndefined() && !y.isUndefined();
  const std::int32_t px = x.isUndefined() ? 0 : coordinate(vm, x, thrown);
  const std::int32_t py = y.isUndefined() ? 0 : coordinate(vm, y, thrown);
  state.mapX = complete ? px : 0;
  state.mapY = complete ? py : 0;
  if (thrown) throw *thrown;
}

}  // namespace

void installDisplacementMapFilter(Vm& vm) {
  Object* proto = vm.newObject();
  NativeFn init = [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    if (!self) return Value();
    auto state = std::make_unique<DisplacementMapState>();
    if (args.size() > 1) setMapPoint(vm, *state, args[1]);
    self->nativeState = std::move(state);
    return Value(self);
  };
  Function* ctor = vm.newClass(u"DisplacementMapFilter", init, nullptr, proto);
  vm.define(packageObject(vm, u"filters"), u"DisplacementMapFilter", Value(ctor));
  defineAccessor(
      vm, proto, u"mapPoint",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        DisplacementMapState* s = stateOf(self);
        if (!s) return Value();
        Value pointClass = vm.get(packageObject(vm, u"geom"), u"Point");
        return vm.construct(pointClass, {Value(s->mapX), Value(s->mapY)});
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
        if (DisplacementMapState* s = stateOf(self)) setMapPoint(vm, *s, arg(args, 0));
        return Value();
      },
      0);
}

}  // namespace avm1
