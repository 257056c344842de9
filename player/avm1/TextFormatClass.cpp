// TextFormat: a bag of optional character and paragraph properties. Each
// assignment is converted at once (so a conversion's side effects happen
// then, not when the property is read) by the rule of its property.
#include <functional>
#include <string>

#include "player/avm1/Builtins.h"
#include "player/avm1/CaseMapping.h"
#include "player/avm1/TextFormatObject.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

// The dynamic type of an object's nativeState is what makes it a TextFormat here. The values are
// strings, numbers and flags with no script objects among them, so there is no trace override.
struct TextFormatState : NativeState {
  TextFormatValues values;
};

// Null when the object has no native state or one of another type. The pointer leads into the
// state the object owns, so it must not outlive that state.
TextFormatValues* valuesOf(Object* self) {
  auto* state = self ? dynamic_cast<TextFormatState*>(self->nativeState.get()) : nullptr;
  return state ? &state->values : nullptr;
}

using Reader = std::function<Value(Vm&, const TextFormatValues&)>;
using Writer = std::function<void(Vm&, TextFormatValues&, const Value&)>;

struct FormatProperty {
  const char16_t* name;
  Reader read;
  Writer write;
  // How the constructor takes the argument, where it differs from write.
  Writer construct = nullptr;
};

template <typename T>
Value valueOr(const std::optional<T>& v) {
  if (!v) return Value::null();
  // Integers go out as doubles, and an unsigned colour keeps its sign: 0xFFFFFFFF reads as
  // 4294967295, not -1.
  if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int32_t>)
    return Value(static_cast<double>(*v));
  else
    return Value(*v);
}

template <typename T>
Reader reader(std::optional<T> TextFormatValues::*member) {
  return [member](Vm&, const TextFormatValues& f) { return valueOr(f.*member); };
}

// Null and undefined unset a property whatever its kind.
template <typename T, typename Convert>
Writer writer(std::optional<T> TextFormatValues::*member, Convert convert) {
  // The null test comes before the conversion, so convert never sees null or undefined. It
  // receives the optional itself and fills it.
  return [member, convert](Vm& vm, TextFormatValues& f, const Value& v) {
    if (v.isNullish()) f.*member = std::nullopt;
    else convert(vm, f.*member, v);
  };
}

FormatProperty text(const char16_t* name, std::optional<std::u16string> TextFormatValues::*member) {
  return {name, reader(member),
          writer(member, [](Vm& vm, auto& slot, const Value& v) { slot = vm.toString(v); })};
}

FormatProperty flag(const char16_t* name, std::optional<bool> TextFormatValues::*member) {
  return {name, reader(member),
          writer(member, [](Vm& vm, auto& slot, const Value& v) { slot = vm.toBoolean(v); })};
}

// Integers round half to even; margins cannot go below zero, which also
// turns NaN into zero.
FormatProperty integer(const char16_t* name, std::optional<std::int32_t> TextFormatValues::*member,
                       bool nonNegative = false) {
  // Assigning 2.5 to leftMargin stores 2, 3.5 stores 4 and -5 stores 0. The same -5 passed to the
  // constructor stays -5.
  return {name, reader(member),
          writer(member,
                 [nonNegative](Vm& vm, auto& slot, const Value& v) {
                   double n = vm.toNumber(v);
                   // Written as a negated comparison because NaN fails every comparison. Without
                   // nonNegative, NaN goes on to roundToInt32 and is stored as the lowest int32.
                   if (nonNegative && !(n > 0)) n = 0;
                   slot = roundToInt32(n);
                 }),
          // The constructor truncates and lets margins go negative.
          writer(member, [](Vm& vm, auto& slot, const Value& v) { slot = vm.toInt32(v); })};
}

std::vector<FormatProperty> formatProperties() {
  using F = TextFormatValues;
  return {
      text(u"font", &F::font),
      integer(u"size", &F::size),
      {u"color", reader(&F::color), writer(&F::color, [](Vm& vm, auto& slot, const Value& v) {
         // Nothing is masked off, so -1 is stored as 4294967295.
         slot = static_cast<std::uint32_t>(vm.toInt32(v));
       })},
      text(u"url", &F::url),
      text(u"target", &F::target),
      flag(u"bold", &F::bold),
      flag(u"italic", &F::italic),
      flag(u"underline", &F::underline),
      // Only the four alignments are taken; another name, null included,
      // changes nothing.
      {u"align", reader(&F::align),
       [](Vm& vm, F& f, const Value& v) {
         // This writer bypasses writer(), whose null rule would unset the alignment. Once set,
         // align therefore cannot be unset by assignment.
         if (v.isNullish()) return;
         std::u16string name = foldCase(vm.toString(v));
         if (name == u"left" || name == u"center" || name == u"right" || name == u"justify")
           f.align = name;
       }},
      integer(u"leftMargin", &F::leftMargin, true),
      integer(u"rightMargin", &F::rightMargin, true),
      integer(u"indent", &F::indent),
      integer(u"leading", &F::leading),
      integer(u"blockIndent", &F::blockIndent),
      {u"tabStops",
       [](Vm& vm, const F& f) -> Value {
         // Unset reads as null, while a set but empty list reads as an empty array. The array is
         // built anew on each read, so changing its elements does not change the format until it
         // is assigned back.
         if (!f.tabStops) return Value::null();
         std::vector<Value> stops;
         for (std::int32_t stop : *f.tabStops) stops.emplace_back(static_cast<double>(stop));
         return Value(vm.newArray(stops));
       },
       writer(&F::tabStops,
              [](Vm& vm, auto& slot, const Value& v) {
                // Anything with a length is read as a list of stops.
                std::vector<std::int32_t> stops;
                const double length = vm.toNumber(vm.getMember(v, u"length"));
                // A length that converts to NaN fails the first comparison, which leaves an empty
                // list that still counts as set.
                for (std::int32_t i = 0; i < length; ++i) {
                  std::string index = std::to_string(i);
                  Value stop = vm.getMember(v, std::u16string(index.begin(), index.end()));
                  stops.push_back(roundToInt32(vm.toNumber(stop)));
                }
                // The old list stays in place until every element has been read and converted.
                slot = std::move(stops);
              })},
      flag(u"bullet", &F::bullet),
      flag(u"kerning", &F::kerning),
      {u"letterSpacing", reader(&F::letterSpacing),
       writer(&F::letterSpacing,
              [](Vm& vm, auto& slot, const Value& v) { slot = vm.toNumber(v); })},
  };
}

// The constructor's arguments, in order.
constexpr const char16_t* kConstructorOrder[] = {
    u"font", u"size",   u"color", u"bold",       u"italic",      u"underline", u"url",
    u"target", u"align", u"leftMargin", u"rightMargin", u"indent", u"leading"};

// The result points into the table passed in and is valid only as long as that table is.
const FormatProperty* propertyNamed(const std::vector<FormatProperty>& table,
                                    std::u16string_view name) {
  for (const FormatProperty& p : table)
    if (name == p.name) return &p;
  return nullptr;
}

}  // namespace

Value newTextFormatObject(Vm& vm, const TextFormatValues& values) {
  Value object = vm.construct(vm.get(vm.global(), u"TextFormat"), {});
  // The class is looked up in the global object, so a script may have put something else there. If
  // what it constructs carries no TextFormat state, the values are dropped and the object is
  // returned as it is.
  if (TextFormatValues* target = valuesOf(object.asObject())) *target = values;
  return object;
}

const TextFormatValues* textFormatValuesOf(const Value& value) {
  return value.isObject() ? valuesOf(value.asObject()) : nullptr;
}

void installTextFormatClass(Vm& vm) {
  // Static because the accessors below capture references to its rows and run long after this
  // function has returned.
  static const std::vector<FormatProperty> table = formatProperties();
  defineClass(
      vm, u"TextFormat",
      [](Vm& vm, Object* self, std::vector<Value>& args) {
        // Called as a function on an object that is something else already.
        if (!self || self->nativeState) return Value();
        auto state = std::make_unique<TextFormatState>();
        // Arguments beyond the thirteenth are ignored, and properties without an argument stay
        // unset.
        for (std::size_t i = 0; i < args.size() && i < std::size(kConstructorOrder); ++i)
        {
          // The lookup result is used unchecked, so each name in kConstructorOrder must have a row
          // in the table. A size of 13.7 becomes 13 here through construct, but 14 when assigned
          // later through write.
          const FormatProperty* p = propertyNamed(table, kConstructorOrder[i]);
          (p->construct ? p->construct : p->write)(vm, state->values, args[i]);
        }
        // Attached only after all arguments are converted; until then valuesOf finds no format on
        // the object.
        self->nativeState = std::move(state);
        return Value(self);
      },
      nullptr);
  Object* proto = vm.prototypeOf(u"TextFormat");
  for (const FormatProperty& property : table) {
    defineAccessor(
        vm, proto, property.name,
        [&property](Vm& vm, Object* self, std::vector<Value>&) {
          // On an object without TextFormat state the getter gives undefined, which differs from
          // the null of an unset property.
          const TextFormatValues* values = valuesOf(self);
          return values ? property.read(vm, *values) : Value();
        },
        [&property](Vm& vm, Object* self, std::vector<Value>& args) {
          // Assignments on an object without the state are ignored, and the value is not
          // converted.
          if (TextFormatValues* values = valuesOf(self)) property.write(vm, *values, arg(args, 0));
          return Value();
        });
  }
}

}  // namespace avm1
