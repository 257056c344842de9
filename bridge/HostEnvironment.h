#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The values of the running application that the bridge announces to
// movies and that decide which built-in modules exist. The application
// implements it; tests use a fake.
class HostEnvironment {
 public:
  // The project's type value: plain application, screensaver or kiosk.
  static constexpr std::int32_t kScreensaverProject = 1;
  static constexpr std::int32_t kKioskProject = 2;

  virtual ~HostEnvironment() = default;

  // The full path of the running executable, e.g. "C:\Apps\demo.exe".
  virtual std::u16string executablePath() const = 0;

  // The primary screen's size in pixels.
  virtual std::int32_t screenWidth() const = 0;
  virtual std::int32_t screenHeight() const = 0;

  virtual std::int32_t projectType() const = 0;
};

}  // namespace orv
