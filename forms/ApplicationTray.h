#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The application's notification-area icon as forms reach it: the form
// interface's tray operations and the main form's icon callback. The
// application implements it; UI thread only.
class ApplicationTray {
 public:
  virtual ~ApplicationTray() = default;

  // Adds the icon with the project's picture (or the default one).
  virtual bool addCustomTrayIcon() = 0;
  virtual bool removeTrayIcon() = 0;
  virtual bool setTrayIconFile(const std::u16string& path) = 0;
  virtual bool setTrayTooltip(const std::u16string& text) = 0;
  virtual bool showBalloon(const std::u16string& title, const std::u16string& text,
                           const std::u16string& type, std::int32_t timeout,
                           const std::u16string& clickFunction) = 0;
  // A mouse message of the icon, as the main form's window received it.
  virtual void trayCallback(std::uint32_t iconId, std::uint32_t mouseMessage) = 0;
  // The movie function a balloon click calls; empty when none was given.
  virtual const std::u16string& balloonClickFunction() const = 0;
};

}  // namespace orv
