#pragma once

#include "modules/ApplicationServices.h"

namespace orv {

class AppShell;

// What the built-in modules reach of the application: the application's own
// operations, and the project's variables and files read from its settings.
// Kept apart from AppShell so that its operation names do not meet the
// application's own.
class ModuleServices final : public ApplicationServices {
 public:
  explicit ModuleServices(AppShell& shell) : shell_(shell) {}

  ModuleRegistry& registry() override;
  FormBase* mainForm() override;
  std::int32_t formCounter() override;
  void requestExit(std::int32_t code) override;
  void endApplication() override;
  bool createSecondaryForm(const std::u16string& name, const std::u16string& styleWord,
                           const std::u16string& sourcePath, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height) override;
  std::u16string& modalResult() override;
  void minimizeForm(std::int32_t formId) override;
  void restoreAll() override;
  void setMinimizeToTray(bool toTray) override;
  void setMainFormTopmost() override;
  void clearMainFormTopmost(bool refreshFrame) override;
  std::uint32_t mainWindowStyle() override;
  void setMainWindowStyle(std::uint32_t style) override;
  void setTitle(const std::u16string& title) override;
  std::u16string secureVariable(const std::u16string& name) override;
  std::u16string globalVariable(const std::u16string& name) override;
  std::vector<std::u16string> embeddedFileNames() override;
  std::optional<std::vector<std::uint8_t>> embeddedFileContents(
      const std::u16string& name) override;
  std::u16string executablePath() override;
  std::u16string executableFileName() override;
  std::vector<std::u16string> commandLineArguments() override;
  bool speak(const std::u16string& text) override;
  void printText(WindowHandle owner, const std::u16string& text, bool showDialog) override;
  const std::u16string& temporaryFolder() override;
  bool loadKioskLibrary() override;
  KeyLockLibrary* kioskLibrary() override;

 private:
  AppShell& shell_;
};

}  // namespace orv
