/*
 * Passes the built-in modules' requests on to the shell, which holds the state. The exceptions do
 * a little work of their own: variables and embedded files are looked up in the project settings
 * and turned into plain values, and new forms, printing and command-line arguments go to free
 * functions. shell_ is a reference, so the shell must outlive this object.
 */
#include "app/ModuleServices.h"

#include "app/AppShell.h"
#include "forms/SecondaryForm.h"
#include "modules/application/CommandLine.h"
#include "modules/application/Printing.h"

namespace orv {
namespace {

constexpr char16_t kNotFound[] = u"orv_notfound";

// A missing variable becomes the marker text instead of an error, so callers compare against it. A
// variable that exists but is empty gives empty text, not the marker.
std::u16string variableText(const ProtectedString* variable) {
  return variable ? variable->text() : std::u16string(kNotFound);
}

}  // namespace

ModuleRegistry& ModuleServices::registry() { return shell_.registry(); }
FormBase* ModuleServices::mainForm() { return shell_.mainForm(); }
std::int32_t ModuleServices::formCounter() { return shell_.formCounter(); }
void ModuleServices::requestExit(std::int32_t code) { shell_.requestExit(code); }
void ModuleServices::endApplication() { shell_.endApplication(); }

bool ModuleServices::createSecondaryForm(const std::u16string& name,
                                         const std::u16string& styleWord,
                                         const std::u16string& sourcePath, std::int32_t x,
                                         std::int32_t y, std::int32_t width, std::int32_t height) {
  // The orv:: prefix selects the free function; inside the class the plain name means this method.
  // It receives the form-facing side of the shell, through which a form can reach its services.
  return orv::createSecondaryForm(shell_.formApplication(), name, styleWord, sourcePath, x, y,
                                  width, height);
}

std::u16string& ModuleServices::modalResult() { return shell_.modalResult(); }
void ModuleServices::minimizeForm(std::int32_t formId) { shell_.minimize(formId); }
void ModuleServices::restoreAll() { shell_.restoreAll(); }
void ModuleServices::setMinimizeToTray(bool toTray) { shell_.setMinimizeToTray(toTray); }
void ModuleServices::setMainFormTopmost() { shell_.setMainFormTopmost(); }

void ModuleServices::clearMainFormTopmost(bool refreshFrame) {
  shell_.clearMainFormTopmost(refreshFrame);
}

std::uint32_t ModuleServices::mainWindowStyle() { return shell_.mainWindowStyle(); }
void ModuleServices::setMainWindowStyle(std::uint32_t style) { shell_.setMainWindowStyle(style); }
void ModuleServices::setTitle(const std::u16string& title) { shell_.setTitle(title); }

std::u16string ModuleServices::secureVariable(const std::u16string& name) {
  return variableText(shell_.settings().secureVariable(name));
}

std::u16string ModuleServices::globalVariable(const std::u16string& name) {
  return variableText(shell_.settings().globalVariable(name));
}

// The names are copies, so the list stays usable on its own.
std::vector<std::u16string> ModuleServices::embeddedFileNames() {
  std::vector<std::u16string> names;
  for (const auto& [name, file] : shell_.settings().embeddedFiles) names.push_back(name);
  return names;
}

std::optional<std::vector<std::uint8_t>> ModuleServices::embeddedFileContents(
    const std::u16string& name) {
  const EmbeddedFile* file = shell_.settings().findEmbeddedFile(name);
  // No value means that no file has this name, which keeps it distinct from a file with empty
  // contents.
  if (!file) return std::nullopt;
  return file->plainContents();
}

std::u16string ModuleServices::executablePath() { return shell_.executablePath(); }
std::u16string ModuleServices::executableFileName() { return shell_.executableFileName(); }

std::vector<std::u16string> ModuleServices::commandLineArguments() {
  return command_line::processArguments();
}

bool ModuleServices::speak(const std::u16string& text) { return shell_.speak(text); }

void ModuleServices::printText(WindowHandle owner, const std::u16string& text, bool showDialog) {
  // Uses the shell's current title, so an earlier setTitle shows here as well.
  printing::printText(owner, shell_.title(), text, showDialog);
}

const std::u16string& ModuleServices::temporaryFolder() { return shell_.temporaryFolder(); }
// Has to succeed before kioskLibrary is of use, as that returns null while the library is
// incomplete.
bool ModuleServices::loadKioskLibrary() { return shell_.loadKioskLibrary(); }
KeyLockLibrary* ModuleServices::kioskLibrary() { return shell_.kioskLibrary(); }

}  // namespace orv
