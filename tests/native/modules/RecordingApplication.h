/*
 * Stands in for the running application so that modules can be tested without windows, a player or
 * a packaged project. Requests that would have an outside effect become lines in a log owned by
 * the test, while queries are answered from fields the test can set. The registry is a real one,
 * so commands sent through it reach modules as they would in a program. At the end, argumentBlock
 * builds the argument text for such commands.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ModuleRegistry.h"
#include "modules/ApplicationServices.h"
#include "modules/kiosk/KeyLockLibrary.h"
#include "util/text/Number.h"
#include "util/text/Utf8.h"

namespace orv::testing {

// An application that records what modules ask of it, one line per call
// ("requestExit 3", "createSecondaryForm tools tool a.swf 1 2 3 4"), in the
// log it shares with the recording forms.
class RecordingApplication : public ApplicationServices {
 public:
  // Keeps a reference, so the log must outlive this object; the fixture declares its log first for
  // that reason.
  explicit RecordingApplication(std::vector<std::string>& log) : log_(log) {}

  ModuleRegistry& registry() override { return registry_; }
  FormBase* mainForm() override { return mainForm_; }
  std::int32_t formCounter() override { return formCounter_; }
  void requestExit(std::int32_t code) override { note("requestExit " + number(code)); }
  // Only recorded, like requestExit, so the test carries on after a module ends the application.
  void endApplication() override { note("endApplication"); }
  bool createSecondaryForm(const std::u16string& name, const std::u16string& style,
                           const std::u16string& source, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height) override {
    // No form is created. The result comes from createFormSucceeds, which a test sets to false to
    // take a module down its failure path.
    note("createSecondaryForm " + u8(name) + " " + u8(style) + " " + u8(source) + " " +
         number(x) + " " + number(y) + " " + number(width) + " " + number(height));
    return createFormSucceeds;
  }
  // Returns a reference, so a module can both read the result and write it through the same call.
  std::u16string& modalResult() override { return modalResult_; }
  void minimizeForm(std::int32_t formId) override { note("minimizeForm " + number(formId)); }
  void restoreAll() override { note("restoreAll"); }
  void setMinimizeToTray(bool toTray) override {
    note(std::string("setMinimizeToTray ") + (toTray ? "1" : "0"));
  }
  void setMainFormTopmost() override { note("setMainFormTopmost"); }
  void clearMainFormTopmost(bool refreshFrame) override {
    note(std::string("clearMainFormTopmost ") + (refreshFrame ? "1" : "0"));
  }
  std::uint32_t mainWindowStyle() override { return mainStyle; }
  void setMainWindowStyle(std::uint32_t style) override {
    // Stored as well as logged, so a module that reads the style, changes some bits and reads it
    // again sees its own change.
    mainStyle = style;
    note("setMainWindowStyle " + std::to_string(style));
  }
  void setTitle(const std::u16string& title) override {
    title_ = title;
    note("setTitle " + u8(title));
  }
  std::u16string secureVariable(const std::u16string& name) override {
    return lookUp(secureVariables, name);
  }
  std::u16string globalVariable(const std::u16string& name) override {
    return lookUp(globalVariables, name);
  }
  std::vector<std::u16string> embeddedFileNames() override {
    std::vector<std::u16string> names;
    // Names come out in the map's sorted order, whatever order the test added them in.
    for (const auto& [name, contents] : embeddedFiles) names.push_back(name);
    return names;
  }
  std::optional<std::vector<std::uint8_t>> embeddedFileContents(
      const std::u16string& name) override {
    const auto found = embeddedFiles.find(name);
    // Empty means there is no such file; a file of zero bytes gives an empty vector instead. Using
    // find keeps a failed lookup from adding an entry to the map.
    if (found == embeddedFiles.end()) return std::nullopt;
    return found->second;
  }
  std::u16string executablePath() override { return u"C:\\Apps\\demo.exe"; }
  std::u16string executableFileName() override { return u"demo.exe"; }
  std::vector<std::u16string> commandLineArguments() override { return commandLine; }
  bool speak(const std::u16string& text) override {
    note("speak " + u8(text));
    return false;
  }
  void printText(WindowHandle owner, const std::u16string& text, bool showDialog) override {
    // The owner is written as a decimal number, so the main form's window 0x1000 appears as 4096.
    note("printText " + std::to_string(reinterpret_cast<std::uintptr_t>(owner)) + " " + u8(text) +
         (showDialog ? " dialog" : " default"));
  }
  const std::u16string& temporaryFolder() override { return temporaryFolder_; }
  bool loadKioskLibrary() override {
    // Loads nothing: it reports whether the test has set a library. The log line lets a test see
    // that loading was requested, and for which project types.
    note("loadKioskLibrary");
    return kioskLibrary_ != nullptr;
  }
  KeyLockLibrary* kioskLibrary() override { return kioskLibrary_; }

  // The pointers given to these setters are not owned, so the form and the library must live as
  // long as modules may use them. A null library makes loadKioskLibrary fail.
  void setMainForm(FormBase* form) { mainForm_ = form; }
  void setFormCounter(std::int32_t counter) { formCounter_ = counter; }
  void setTemporaryFolder(std::u16string folder) { temporaryFolder_ = std::move(folder); }
  void setKioskLibrary(KeyLockLibrary* library) { kioskLibrary_ = library; }

  bool createFormSucceeds = true;
  std::uint32_t mainStyle = 0x00CF0000u;
  // The first entry is the program itself, as on a real command line, so arguments proper start at
  // index 1.
  std::vector<std::u16string> commandLine{u"C:\\Apps\\demo.exe"};
  std::map<std::u16string, std::u16string> secureVariables;
  std::map<std::u16string, std::u16string> globalVariables;
  std::map<std::u16string, std::vector<std::uint8_t>> embeddedFiles;

 private:
  static std::string u8(const std::u16string& text) { return text::utf16ToUtf8(text); }
  static std::string number(std::int32_t value) { return u8(text::formatInt(value)); }
  static std::u16string lookUp(const std::map<std::u16string, std::u16string>& variables,
                               const std::u16string& name) {
    const auto found = variables.find(name);
    // An unknown name gives this marker text rather than an empty string, which keeps it apart
    // from a variable that is set but empty.
    return found == variables.end() ? u"orv_notfound" : found->second;
  }
  void note(std::string line) { log_.push_back(std::move(line)); }

  std::vector<std::string>& log_;
  ModuleRegistry registry_;
  FormBase* mainForm_ = nullptr;
  std::int32_t formCounter_ = 0;
  std::u16string modalResult_;
  std::u16string title_ = u"Demo";
  std::u16string temporaryFolder_;
  KeyLockLibrary* kioskLibrary_ = nullptr;
};

// The argument block a movie sends for these arguments.
inline std::u16string argumentBlock(const std::vector<std::u16string>& arguments) {
  // No arguments give an empty block without the marker, while a single empty argument gives the
  // marker and a pair of encoded quotes. Modules can therefore tell the two apart.
  if (arguments.empty()) return {};
  std::u16string block = u"<{vorn}>";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) block += u',';
    // Two arguments a and b become the marker, quoted a, a comma and quoted b. The text goes in
    // unescaped, so a test passes it just as it should appear in the block.
    block += u"&quot;" + arguments[i] + u"&quot;";
  }
  return block;
}

}  // namespace orv::testing
