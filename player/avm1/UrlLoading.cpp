/*
 * Gives a prototype script methods that load a URL into an object. Both load methods go through
 * startUrlLoad, which fetches at once, resets the object's progress state and queues a one-shot
 * timer. When Vm::runTimers fires it, the byte counts are filled in and the object's onData is
 * called, which by default decodes, sets "loaded" and calls onLoad.
 */
#include "player/avm1/UrlLoading.h"

#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"
#include "util/text/Utf8.h"

namespace avm1 {

namespace {

// The player keeps the counts on the object itself, hidden from for..in.
constexpr const char16_t* kBytesLoaded = u"_bytesLoaded";
constexpr const char16_t* kBytesTotal = u"_bytesTotal";

std::u16string decodeText(const std::vector<std::uint8_t>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A leading UTF-8 byte order mark is not part of the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return orv::text::utf8ToUtf16(text);
}

void setCounts(Vm& vm, Object* target, double loaded, double total) {
  vm.define(target, kBytesLoaded, Value(loaded), propflags::DontEnum);
  vm.define(target, kBytesTotal, Value(total), propflags::DontEnum);
}

// Reads the file now and schedules its delivery; false when there is no URL.
bool startUrlLoad(Vm& vm, Object* target, const Value& urlValue) {
  if (!target || urlValue.isNullish()) return false;
  const std::u16string url = vm.toString(urlValue);
  if (url.empty()) return false;
  vm.set(target, u"loaded", Value(false));
  vm.define(target, kBytesLoaded, Value(0.0), propflags::DontEnum);
  // The total stays undefined until delivery, and for good if the fetch fails.
  vm.define(target, kBytesTotal, Value(), propflags::DontEnum);

  std::vector<std::uint8_t> bytes;
  Value text;  // undefined: the load failed
  // An empty file still gives a string, so it counts as a success.
  if (vm.host().fetchUrl(url, bytes)) text = Value(decodeText(bytes));
  const double size = static_cast<double>(bytes.size());

  // The target and text travel as timer arguments because markRoots marks those; a pointer
  // captured here would be hidden from the collector.
  Function* deliver = vm.newNative(u"", [size](Vm& vm, Object*, std::vector<Value>& args) {
    Object* target = arg(args, 0).asObject();
    if (!target) return Value();
    // Counts are raw bytes: a byte order mark followed by "a=1" reports 6, though the text has 3
    // characters.
    if (!arg(args, 1).isUndefined()) setCounts(vm, target, size, size);
    // Looked up at delivery, so an onData assigned after load() returned is the one called.
    vm.callMethod(Value(target), u"onData", {arg(args, 1)});
    return Value();
  });
  Vm::Timer timer;
  timer.function = deliver;
  timer.args = {Value(target), text};
  // Due after this frame's scripts: the next frame delivers it.
  timer.intervalMs = 1;
  timer.repeat = false;
  vm.addTimer(std::move(timer));
  return true;
}

}  // namespace

void defineLoadingMethods(Vm& vm, Object* proto, DecodeLoadedText decode) {
  defineMethod(vm, proto, u"load", [](Vm& vm, Object* self, std::vector<Value>& args) {
    return Value(startUrlLoad(vm, self, arg(args, 0)));
  });
  // Local files take no request, so sending is loading the answer into the
  // target.
  defineMethod(vm, proto, u"sendAndLoad", [](Vm& vm, Object*, std::vector<Value>& args) {
    // A target that is not an object gives null here, and the call returns false.
    return Value(startUrlLoad(vm, arg(args, 1).asObject(), arg(args, 0)));
  });
  defineMethod(vm, proto, u"onData", [decode](Vm& vm, Object* self, std::vector<Value>& args) {
    if (!self) return Value();
    const bool success = !arg(args, 0).isUndefined();
    if (success) {
      decode(vm, self, vm.toString(args[0]));
      // Set before onLoad runs, so the handler sees it; after a failure it stays false.
      vm.set(self, u"loaded", Value(true));
    }
    vm.callMethod(Value(self), u"onLoad", {Value(success)});
    return Value();
  });
  defineMethod(vm, proto, u"getBytesLoaded", [](Vm& vm, Object* self, std::vector<Value>&) {
    return self ? vm.get(self, kBytesLoaded) : Value();
  });
  defineMethod(vm, proto, u"getBytesTotal", [](Vm& vm, Object* self, std::vector<Value>&) {
    return self ? vm.get(self, kBytesTotal) : Value();
  });
}

}  // namespace avm1
