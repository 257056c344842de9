// flash.geom.Transform: a live view of one clip's matrix and colour
// transform. Every read builds fresh Matrix, ColorTransform or Rectangle
// objects, so changing what a read gave changes nothing on the clip; only
// assigning a Matrix or ColorTransform does. MovieClip.transform hands out
// such a view, and assigning a Transform to it copies both transforms over.
#include <algorithm>
#include <cmath>
#include <memory>

#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// Holds the clip's script object and not its ClipHost, so the display clip is looked up again at
// every access through clipOf. The trace override marks that object for as long as the Transform
// itself is reachable; without it a stored Transform could outlive the object it points to.
struct TransformState : NativeState {
  Object* clip = nullptr;  // the clip's script object
  void trace(Tracer& tracer) override { tracer.mark(clip); }
};

// Gives null when there is no self, when self carries no TransformState (the prototype itself, for
// one), or when the stored object leads to no clip. Every accessor below tests for this before it
// uses the result.
ClipHost* clipOf(Vm& vm, Object* self) {
  auto* s = self ? dynamic_cast<TransformState*>(self->nativeState.get()) : nullptr;
  return s ? vm.clipOf(Value(s->clip)) : nullptr;
}

// The class is looked up at each call, so Matrix, ColorTransform and Rectangle need not exist yet
// when installGeomTransform runs.
Value geomClass(Vm& vm, std::u16string_view name) { return vm.get(packageObject(vm, u"geom"), name); }

Value makeMatrix(Vm& vm, const ClipMatrix& m) {
  return vm.construct(geomClass(vm, u"Matrix"),
                      {Value(m.a), Value(m.b), Value(m.c), Value(m.d), Value(m.tx), Value(m.ty)});
}

// The order is a contract: entry i names the multiplier and entry 4 + i the offset of the same
// channel, matching multiply[i] and add[i] in ClipColorTransform.
constexpr const char16_t* kColorFields[8] = {u"redMultiplier", u"greenMultiplier", u"blueMultiplier",
                                             u"alphaMultiplier", u"redOffset", u"greenOffset",
                                             u"blueOffset", u"alphaOffset"};

Value makeColorTransform(Vm& vm, const ClipColorTransform& t) {
  std::vector<Value> args;
  // Dividing by 256.0 turns fixed point back into a script number without losing the fraction: 256
  // reads as 1 and 128 as 0.5.
  for (int i = 0; i < 4; ++i) args.push_back(Value(t.multiply[i] / 256.0));
  for (int i = 0; i < 4; ++i) args.push_back(Value(static_cast<int>(t.add[i])));
  return vm.construct(geomClass(vm, u"ColorTransform"), std::move(args));
}

// The player keeps colour transforms in 8.8 fixed point.
ClipColorTransform readColorTransform(Vm& vm, const Value& v) {
  ClipColorTransform t;
  for (int i = 0; i < 4; ++i) {
    // The fraction beyond 1/256 is cut off, so a multiplier need not read back as written: 0.3
    // becomes 76.8, is stored as 76 and reads as 0.296875. The cast then keeps 16 bits, so a
    // multiplier of 128 gives 32768 and is stored as -32768.
    t.multiply[i] = static_cast<std::int16_t>(vm.toInt32(Value(vm.toNumber(vm.getMember(v, kColorFields[i])) * 256)));
    t.add[i] = static_cast<std::int16_t>(vm.toInt32(vm.getMember(v, kColorFields[4 + i])));
  }
  return t;
}

// Parent transforms apply after the child's, in the player's fixed-point
// arithmetic (shifts round towards minus infinity).
ClipColorTransform concatenated(ClipHost* clip) {
  // 256 stands for 1.0, so the walk starts from a transform that changes nothing. The wide type
  // leaves intermediate results uncut until the end.
  std::int64_t multiply[4] = {256, 256, 256, 256}, add[4] = {0, 0, 0, 0};
  for (ClipHost* c = clip; c; c = c->parent()) {
    auto t = c->colorTransform();
    // A clip without a colour transform counts as one that changes nothing.
    if (!t) continue;
    for (int i = 0; i < 4; ++i) {
      // The offsets gathered so far pass through this level's multiplier before its own offset is
      // added. With multiply 128 and add 10 on the child, 128 and 5 on the parent, the offset goes
      // 10, then (10 * 128 >> 8) + 5 = 10, and the multiplier goes 128, then 64.
      add[i] = ((add[i] * t->multiply[i]) >> 8) + t->add[i];
      multiply[i] = (multiply[i] * t->multiply[i]) >> 8;
    }
  }
  ClipColorTransform out;
  for (int i = 0; i < 4; ++i) {
    out.multiply[i] = static_cast<std::int16_t>(multiply[i]);
    out.add[i] = static_cast<std::int16_t>(add[i]);
  }
  return out;
}

// Builds the view without running the script constructor or its argument check, so the caller must
// already know that clipObject belongs to a clip.
Object* makeTransform(Vm& vm, Object* proto, Object* clipObject) {
  Object* object = vm.newObject(proto);
  auto state = std::make_unique<TransformState>();
  state->clip = clipObject;
  object->nativeState = std::move(state);
  return object;
}

void installViews(Vm& vm, Object* proto) {
  defineAccessor(
      vm, proto, u"matrix",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        ClipHost* clip = clipOf(vm, self);
        auto m = clip ? clip->matrix(false) : std::nullopt;
        return m ? makeMatrix(vm, *m) : Value();
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
        ClipHost* clip = clipOf(vm, self);
        Value v = arg(args, 0);
        // The value must be an instance of the geom class. A plain object with fields a to ty is
        // ignored, and so is an assignment when the clip is gone.
        if (!clip || !vm.instanceOf(v, geomClass(vm, u"Matrix").asObject())) return Value();
        auto field = [&](const char16_t* name) { return vm.toNumber(vm.getMember(v, name)); };
        clip->setMatrix({field(u"a"), field(u"b"), field(u"c"), field(u"d"), field(u"tx"), field(u"ty")});
        return Value();
      },
      0);
  defineAccessor(
      vm, proto, u"colorTransform",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        ClipHost* clip = clipOf(vm, self);
        auto t = clip ? clip->colorTransform() : std::nullopt;
        return t ? makeColorTransform(vm, *t) : Value();
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
        ClipHost* clip = clipOf(vm, self);
        Value v = arg(args, 0);
        if (clip && vm.instanceOf(v, geomClass(vm, u"ColorTransform").asObject()))
          clip->setColorTransform(readColorTransform(vm, v));
        return Value();
      },
      0);
  defineAccessor(
      vm, proto, u"concatenatedMatrix",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        ClipHost* clip = clipOf(vm, self);
        auto m = clip ? clip->matrix(true) : std::nullopt;
        return m ? makeMatrix(vm, *m) : Value();
      },
      nullptr, 0);
  defineAccessor(
      vm, proto, u"concatenatedColorTransform",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        ClipHost* clip = clipOf(vm, self);
        // Unlike colorTransform, this is undefined only when there is no clip: a clip with no
        // transform anywhere above it still reads as the neutral one.
        return clip ? makeColorTransform(vm, concatenated(clip)) : Value();
      },
      nullptr, 0);
  defineAccessor(
      vm, proto, u"pixelBounds",
      [](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        ClipHost* clip = clipOf(vm, self);
        if (!clip) return Value();
        // Stage pixels: the clip's own bounds through every matrix above it.
        const ClipBounds local = clip->bounds(clip);
        const ClipMatrix m = clip->matrix(true).value_or(ClipMatrix{});
        // Starting from the infinities lets the first corner replace all four limits.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (double x : {local.xMin, local.xMax})
          for (double y : {local.yMin, local.yMax}) {
            // All four corners are needed because rotation or skew can make any of them the
            // outermost. With a=0, b=1, c=-1, d=0 and no shift, a box 10 wide and 20 high at the
            // origin spans x from -20 to 0 and y from 0 to 10.
            const double px = m.a * x + m.c * y + m.tx, py = m.b * x + m.d * y + m.ty;
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
          }
        return vm.construct(geomClass(vm, u"Rectangle"),
                            {Value(x0), Value(y0), Value(x1 - x0), Value(y1 - y0)});
      },
      nullptr, 0);
}

}  // namespace

// The MovieClip class must be installed before this runs; otherwise flash.geom.Transform is still
// defined but clips get no transform property.
void installGeomTransform(Vm& vm) {
  Object* proto = vm.newObject();
  NativeFn construct = [proto](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
    Value clip = arg(args, 0);
    // An argument that is not a clip leaves self without state, so its properties read as
    // undefined.
    if (!vm.clipOf(clip)) return Value();
    Object* object = self ? self : vm.newObject(proto);
    auto state = std::make_unique<TransformState>();
    state->clip = clip.asObject();
    object->nativeState = std::move(state);
    return Value(object);
  };
  Function* ctor = vm.newClass(u"Transform", nullptr, construct, proto);
  vm.define(packageObject(vm, u"geom"), u"Transform", Value(ctor));
  installViews(vm, proto);

  Object* clipProto = vm.prototypeOf(u"MovieClip");
  if (!clipProto) return;
  defineAccessor(
      vm, clipProto, u"transform",
      [proto](Vm& vm, Object* self, std::vector<Value>&) -> Value {
        return vm.clipOf(Value(self)) ? Value(makeTransform(vm, proto, self)) : Value();
      },
      [](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
        // Another clip's transforms are copied; anything else is ignored.
        ClipHost* clip = vm.clipOf(Value(self));
        ClipHost* from = clipOf(vm, arg(args, 0).asObject());
        // The value must both carry a live clip and descend from the Transform class, and the
        // target must be a clip too.
        if (!clip || !from || !vm.instanceOf(arg(args, 0), vm.get(packageObject(vm, u"geom"), u"Transform").asObject()))
          return Value();
        // Each half is copied only if the source has it; otherwise the target keeps its own.
        if (auto m = from->matrix(false)) clip->setMatrix(*m);
        if (auto t = from->colorTransform()) clip->setColorTransform(*t);
        return Value();
      },
      propflags::DontEnum | propflags::Version8);
}

}  // namespace avm1
