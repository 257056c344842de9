#pragma once

#include <cstdint>
#include <string>

namespace orv {

class FormBase;

// One display mode of the main form's screen, four 32-bit values in this
// order.
struct DisplayMode {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t bitsPerPixel;
  std::uint32_t refreshRate;

  bool operator==(const DisplayMode&) const = default;
};

// What a runtime module may read of the host that loaded it. A library's
// module reaches it through RuntimeModule::registry() once it is registered;
// built-in modules have none. The operations and their order are shared with
// separately built libraries, so they never change; new ones are only ever
// added at the end.
class ModuleHost {
 public:
  // The display modes of the main form's screen: a table of
  // displayModeCount() entries that the host owns. Both are empty (0 and
  // null) until start-up has finished, that is before the first tick();
  // after that the table stays as it is until the library is unloaded, so a
  // module may read it from tick() and from its methods alike.
  virtual std::int32_t displayModeCount() const = 0;
  virtual const DisplayMode* displayModeTable() const = 0;

  // The open form of that name (names are compared exactly), or null. A
  // module reads it on the UI thread, inside one of its methods, and keeps
  // no pointer: the form may close at the next message.
  virtual FormBase* formNamed(const std::u16string& name) const = 0;

 protected:
  // The host is never deleted through this interface.
  ~ModuleHost() = default;
};

}  // namespace orv
