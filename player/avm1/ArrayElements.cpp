#include "player/avm1/ArrayElements.h"

#include "player/avm1/NumberFormat.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {
constexpr int kMaxProtoDepth = 256;

// Whether a prototype of the object has a getter/setter pair named like an
// element: writing that element would call its setter.
bool inheritsElementAccessor(Vm& vm, Object* object) {
  int depth = 0;
  for (Object* cur = object->proto(vm.caseSensitive()); cur && depth < kMaxProtoDepth;
       cur = cur->proto(vm.caseSensitive()), ++depth) {
    bool found = false;
    cur->properties().forEach([&](const std::u16string& name, const Property& p) {
      double index;
      if (p.isVirtual() && arrayIndex(name, index)) found = true;
    });
    if (found) return true;
  }
  return false;
}

// Whether some element would stay through a cut of the length to 0: one
// that cannot be deleted, or one at or past the length.
bool elementOutlivesCut(const Object* array) {
  bool outlives = false;
  array->properties().forEach([&](const std::u16string& name, const Property& p) {
    double index;
    if (arrayIndex(name, index) && ((p.flags & propflags::DontDelete) || index >= array->arrayLength))
      outlives = true;
  });
  return outlives;
}
}  // namespace

bool arrayIndex(std::u16string_view name, double& index) {
  if (name.empty() || name.size() > 10) return false;
  if (name.size() > 1 && name[0] == u'0') return false;
  double v = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  index = v;
  return true;
}

bool elementIndex(std::u16string_view name, std::int32_t& index) {
  std::u16string_view digits = name;
  if (!digits.empty() && digits[0] == u'-') digits.remove_prefix(1);
  if (digits.empty()) return false;
  if (digits.size() > 1 && digits[0] == u'0') return false;
  std::uint32_t v = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10u + static_cast<std::uint32_t>(c - u'0');
  }
  if (digits.size() < name.size()) v = 0u - v;
  index = static_cast<std::int32_t>(v);
  return true;
}

std::vector<Value> ownElements(Vm& vm, const Object* object, std::size_t count) {
  std::vector<Value> out(count);
  const int version = vm.version();
  // Names are exact here: digits have no letter case, and a map holds each
  // exact name once.
  object->properties().forEach([&](const std::u16string& name, const Property& p) {
    double index;
    if (arrayIndex(name, index) && index < static_cast<double>(count) && visibleToVersion(p.flags, version))
      out[static_cast<std::size_t>(index)] = p.value;
  });
  return out;
}

bool replaceElementsAtOnce(Vm& vm, Object* array, const std::vector<Value>& values) {
  if (array->kind() != ObjectKind::Array || !array->watchers.empty()) return false;
  PropertyMap& properties = array->properties();
  // An own "length" may be a getter/setter pair that takes the writes.
  if (properties.find(u"length", vm.caseSensitive())) return false;
  if (elementOutlivesCut(array) || inheritsElementAccessor(vm, array)) return false;

  properties.eraseWhere([](const std::u16string& name, const Property&) {
    double index;
    return arrayIndex(name, index);
  });
  properties.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    Property p;
    p.value = values[i];
    properties.add(numberToString(static_cast<double>(i)), p);
  }
  array->arrayLength = static_cast<double>(values.size());
  return true;
}

}  // namespace avm1
