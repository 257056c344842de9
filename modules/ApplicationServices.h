#pragma once

#include <orv/FormBase.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class KeyLockLibrary;
class ModuleRegistry;

// What the built-in modules reach of the running application, and nothing
// more. The application shell implements it on Windows; module tests
// implement it with a recording fake. Everything here is called on the UI
// thread.
class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;

  // The registry whose forms the modules look up and raise events into.
  virtual ModuleRegistry& registry() = 0;

  // The form with id 0, null when there is none.
  virtual FormBase* mainForm() = 0;
  // The next form id that the application would give; every id below it has
  // been used by a form of the run.
  virtual std::int32_t formCounter() = 0;

  // Stores the process exit code and sends a close request to the main form.
  virtual void requestExit(std::int32_t code) = 0;
  // Ends the application from the main form with the exit code stored last
  // (a fade-out when the main form has one).
  virtual void endApplication() = 0;

  // Opens a form at run time with the next form id; the style word is one of
  // the form style words or leaves the default style. True when the movie was
  // read and the form was created and registered.
  virtual bool createSecondaryForm(const std::u16string& name, const std::u16string& styleWord,
                                   const std::u16string& sourcePath, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height) = 0;

  // The text a modally shown form returns.
  virtual std::u16string& modalResult() = 0;

  // Minimises the form of the id (to the tray when minimise-to-tray is on)
  // and raises AppMinimize; restores every form and raises AppRestore.
  virtual void minimizeForm(std::int32_t formId) = 0;
  virtual void restoreAll() = 0;
  virtual void setMinimizeToTray(bool toTray) = 0;

  // The main form's window: topmost on and off without moving, resizing or
  // activating it; the off switch can redraw the frame as well.
  virtual void setMainFormTopmost() = 0;
  virtual void clearMainFormTopmost(bool refreshFrame) = 0;
  // The main form's window style bits, read and replaced.
  virtual std::uint32_t mainWindowStyle() = 0;
  virtual void setMainWindowStyle(std::uint32_t style) = 0;

  // The application title (the print job's name) and the main form's
  // caption.
  virtual void setTitle(const std::u16string& title) = 0;

  // The project's variables, decrypted; "orv_notfound" when there is none of
  // that name.
  virtual std::u16string secureVariable(const std::u16string& name) = 0;
  virtual std::u16string globalVariable(const std::u16string& name) = 0;

  // The embedded files: their names in ascending order, and the plain bytes
  // of one (none when there is no such file or no copy could be had).
  virtual std::vector<std::u16string> embeddedFileNames() = 0;
  virtual std::optional<std::vector<std::uint8_t>> embeddedFileContents(
      const std::u16string& name) = 0;

  // The executable's full path and its file name without the folder; empty
  // when they cannot be read.
  virtual std::u16string executablePath() = 0;
  virtual std::u16string executableFileName() = 0;

  // The process's command line split by the shell's rule; the program first.
  virtual std::vector<std::u16string> commandLineArguments() = 0;

  // Speaks the text synchronously; false when there is no voice.
  virtual bool speak(const std::u16string& text) = 0;

  // Prints the text on a printer chosen with the print dialog (shown only
  // when asked; otherwise the default printer), the dialog owned by the
  // window, as a job named after the application title. Nothing happens
  // without a printer (printing::printText does all of it).
  virtual void printText(WindowHandle owner, const std::u16string& text, bool showDialog) = 0;

  // The private temporary folder of the run, without a trailing separator.
  virtual const std::u16string& temporaryFolder() = 0;
  // The loaded key-locking library, null until loadKioskLibrary succeeded.
  virtual bool loadKioskLibrary() = 0;
  virtual KeyLockLibrary* kioskLibrary() = 0;
};

}  // namespace orv
