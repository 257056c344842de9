// TextSnapshot: the static text of a movie clip, read out by character
// index. MovieClip.getTextSnapshot() takes one of the clip's text as it
// stands; the class's methods are listed by for-in in the player's order.
#include <algorithm>
#include <cmath>

#include "player/avm1/Builtins.h"
#include "player/avm1/CaseMapping.h"
#include "player/avm1/PropertyMap.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

struct SnapshotState : NativeState {
  std::vector<std::u16string> lines;

  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.size();
    return n;
  }
  // The characters in [from, to), a line feed before each line begun
  // inside the range when asked for.
  std::u16string text(std::size_t from, std::size_t to, bool lineEndings) const {
    std::u16string out;
    std::size_t index = 0;
    for (const auto& line : lines) {
      for (std::size_t i = 0; i < line.size(); ++i, ++index) {
        if (index < from || index >= to) continue;
        if (lineEndings && i == 0 && index > from) out.push_back(u'\n');
        out.push_back(line[i]);
      }
    }
    return out;
  }
  std::u16string all() const { return text(0, count(), false); }
};

SnapshotState* snapshotOf(Object* self) {
  return self ? dynamic_cast<SnapshotState*>(self->nativeState.get()) : nullptr;
}

// A character index as the methods take it: within the text, NaN as 0.
std::size_t indexIn(Vm& vm, const Value& v, std::size_t count) {
  const double n = vm.toNumber(v);
  if (!(n > 0) || count == 0) return 0;
  return static_cast<std::size_t>(std::min<double>(std::floor(n), static_cast<double>(count - 1)));
}

using Method = std::pair<const char16_t*, NativeFn>;

std::vector<Method> snapshotMethods() {
  auto withState = [](auto body) -> NativeFn {
    return [body](Vm& vm, Object* self, std::vector<Value>& args) -> Value {
      SnapshotState* state = snapshotOf(self);
      return state ? body(vm, *state, args) : Value();
    };
  };
  return {
      {u"getCount", withState([](Vm&, SnapshotState& s, std::vector<Value>&) {
         return Value(static_cast<double>(s.count()));
       })},
      {u"setSelected", withState([](Vm&, SnapshotState&, std::vector<Value>&) { return Value(); })},
      {u"getSelected", withState([](Vm&, SnapshotState&, std::vector<Value>&) { return Value(false); })},
      // getText(from, to[, lineEndings]): at least one character, from the
      // clamped start; other argument counts, and no text, give undefined.
      {u"getText", withState([](Vm& vm, SnapshotState& s, std::vector<Value>& args) {
         const std::size_t count = s.count();
         if (args.size() < 2 || args.size() > 3 || count == 0) return Value();
         const std::size_t from = indexIn(vm, args[0], count);
         const double wanted = vm.toNumber(args[1]);
         std::size_t to = wanted > 0 ? static_cast<std::size_t>(std::min<double>(wanted, count)) : 0;
         to = std::max(to, from + 1);
         const bool lineEndings = args.size() > 2 && vm.toBoolean(args[2]);
         return Value(s.text(from, to, lineEndings));
       })},
      {u"getSelectedText", withState([](Vm&, SnapshotState&, std::vector<Value>&) { return Value(u""); })},
      {u"hitTestTextNearPos", withState([](Vm&, SnapshotState&, std::vector<Value>&) { return Value(-1); })},
      // findText(from, text, caseSensitive): the index of the first match
      // at or after from, or -1.
      {u"findText", withState([](Vm& vm, SnapshotState& s, std::vector<Value>& args) {
         if (args.size() < 3) return Value();
         const double start = vm.toNumber(args[0]);
         std::u16string haystack = s.all();
         std::u16string needle = vm.toString(args[1]);
         if (!vm.toBoolean(args[2])) {
           haystack = foldCase(haystack);
           needle = foldCase(needle);
         }
         const std::size_t from = start > 0 ? static_cast<std::size_t>(start) : 0;
         const std::size_t found = from <= haystack.size() ? haystack.find(needle, from) : std::u16string::npos;
         return Value(found == std::u16string::npos ? -1.0 : static_cast<double>(found));
       })},
      {u"setSelectColor", withState([](Vm&, SnapshotState&, std::vector<Value>&) { return Value(); })},
      {u"getTextRunInfo", withState([](Vm& vm, SnapshotState&, std::vector<Value>&) {
         return Value(vm.newArray());
       })},
  };
}

}  // namespace

void installTextSnapshotClass(Vm& vm) {
  defineClass(
      vm, u"TextSnapshot",
      // new TextSnapshot(clip) reads the clip's text as getTextSnapshot does.
      [](Vm& vm, Object* self, std::vector<Value>& args) {
        if (!self || self->nativeState) return Value();
        auto state = std::make_unique<SnapshotState>();
        ClipHost* clip = vm.clipOf(arg(args, 0));
        if (clip && clip->type() == ClipType::MovieClip) state->lines = clip->staticTextLines();
        self->nativeState = std::move(state);
        return Value();
      },
      nullptr);
  Object* proto = vm.prototypeOf(u"TextSnapshot");
  for (auto& [name, fn] : snapshotMethods()) {
    // Before SWF 6 the names are listed but hold nothing.
    if (vm.version() < 6) {
      vm.define(proto, name, Value());
      continue;
    }
    vm.define(proto, name, Value(static_cast<Object*>(vm.newNative(name, fn))));
  }
  if (Object* clipProto = vm.prototypeOf(u"MovieClip")) {
    defineMethod(vm, clipProto, u"getTextSnapshot", [](Vm& vm, Object* self, std::vector<Value>&) {
      ClipHost* clip = vm.clipOf(Value(self));
      if (!clip || clip->type() != ClipType::MovieClip) return Value();
      return vm.construct(vm.get(vm.global(), u"TextSnapshot"), {Value(self)});
    });
  }
}

}  // namespace avm1
