#pragma once

#include <orv/ModuleHost.h>
#include <orv/RuntimeModule.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/FormLink.h"
#include "bridge/HostEnvironment.h"
#include "bridge/PluginLibrary.h"
#include "bridge/PollThread.h"

namespace orv {

class DisplayModeList;

// The process-wide registry of the script classes (runtime modules) and the
// open forms, and the dispatcher that runs a movie's commands on them. The
// registry refers to modules and forms without owning them.
//
// Its maps are written only at start-up, at shutdown and when forms open and
// close, all on the UI thread; the poll thread only reads the modules map.
//
// It also owns the runtime-module libraries (.ovd) it loaded and the poll
// thread that ticks every module, and it is the ModuleHost that library
// modules read the display modes from.
class ModuleRegistry : public ModuleHost {
 public:
  using ModuleMap = std::map<std::u16string, RuntimeModule*, std::less<>>;
  using FormMap = std::map<std::int32_t, FormLink*>;

  static ModuleRegistry& instance();

  // Tests make registries of their own; the application uses instance().
  ModuleRegistry() = default;
  ModuleRegistry(const ModuleRegistry&) = delete;
  ModuleRegistry& operator=(const ModuleRegistry&) = delete;
  ~ModuleRegistry();

  // Where the declaration takes the executable path and the screen size;
  // without one those values are empty and zero.
  void setHostEnvironment(const HostEnvironment* host) { host_ = host; }

  // Adds the module under the name; a name that is taken keeps its first
  // module. The result says whether this one was added.
  bool registerModule(const std::u16string& name, RuntimeModule* module);
  const ModuleMap& modules() const { return modules_; }

  void addForm(std::int32_t id, FormLink* form);
  bool removeForm(std::int32_t id);
  FormLink* formById(std::int32_t id) const;
  // The first form in ascending id order with exactly this name.
  FormLink* formByName(std::u16string_view name) const;
  const FormMap& forms() const { return forms_; }

  // Runs one command for the form whose id the text holds and returns the
  // encoded result. Unknown modules and methods are reported in a modal
  // message box and answer empty.
  std::u16string dispatchCommand(std::u16string_view command, std::u16string_view formIdText,
                                 std::u16string_view argumentBlock);

  // Answers one ExternalInterface request of a movie with the reply text.
  std::u16string handleFlashCall(std::u16string_view request);

  // The script classes announced to a movie ("orv.initialise").
  std::u16string buildApiDeclaration() const;

  // The open forms, the asking one marked ("orv.initforms").
  std::u16string buildFormList(std::int32_t formId) const;

  // Loads every library matching folder + "*.ovd", in the order the file
  // system lists them, then starts the poll thread. False when the folder
  // holds no library, when one fails to load (the rest are not tried and no
  // thread is started; those loaded stay loaded) or when the thread cannot
  // start.
  bool loadModuleDirectory(const std::u16string& folder);

  // Loads one library, initialises all its module instances and only then
  // registers them. False, with the library unloaded and none of its modules
  // registered, when it cannot be loaded, lacks an export, hands out a null
  // instance or has an instance that refuses to initialise.
  bool loadPluginLibrary(const std::u16string& path);

  const std::vector<std::unique_ptr<PluginLibrary>>& libraries() const { return libraries_; }
  bool isPollThreadRunning() const { return pollThread_.isRunning(); }
  const PollThread& pollThread() const { return pollThread_; }

  // Ends the poll thread when one runs (by force after 10 s); harmless to
  // call again.
  void stopPollThread();
  // Stops the poll thread, releases the methods of every library module and
  // unloads the libraries in load order, and forgets every module and form.
  void shutdown();

  // The last step of start-up: keeps the display modes of the main form's
  // screen for the modules and lets the poll thread tick from now on. The
  // modes are stored before ticking starts, so a tick always sees them.
  void enablePolling(std::vector<DisplayMode> modes);

  // Until set (at the end of start-up) the poll thread ticks nothing.
  void setPollEnabled(bool enabled) { pollEnabled_ = enabled; }
  bool isPollEnabled() const { return pollEnabled_; }

  // The host's display-mode object, kept for the application; modules read
  // the plain table below.
  void setDisplayModes(DisplayModeList* modes) { displayModes_ = modes; }
  DisplayModeList* displayModes() const { return displayModes_; }

  // ModuleHost: the table given to enablePolling().
  std::int32_t displayModeCount() const override;
  const DisplayMode* displayModeTable() const override;
  FormBase* formNamed(const std::u16string& name) const override;

  // One pass of the poll thread: tick() on every module in name order, when
  // polling is enabled.
  void pollPass();

 private:
  // The answer to one of the bridge's own commands, or false when the
  // command is none of them.
  bool answerBridgeCommand(std::u16string_view command, std::u16string_view formIdText,
                           std::u16string& result);
  // Runs the command and appends its encoded result to the reply.
  void dispatchInto(std::u16string& reply, std::u16string_view command,
                    std::u16string_view formIdText, std::u16string_view argumentBlock);
  // Runs a module's method and returns its text, valid until the method runs
  // again; empty when the module, the method or the form is missing.
  std::u16string_view runModuleCommand(std::u16string_view command, std::u16string_view formIdText,
                                       std::u16string_view argumentBlock);

  std::vector<std::unique_ptr<PluginLibrary>> libraries_;
  ModuleMap modules_;
  FormMap forms_;
  PollThread pollThread_;
  DisplayModeList* displayModes_ = nullptr;
  std::vector<DisplayMode> displayModeTable_;
  std::atomic<bool> pollEnabled_{false};
  const HostEnvironment* host_ = nullptr;
  // Answers "orv.hasEI"; only grows.
  std::int64_t handshakeCounter_ = 0;
};

}  // namespace orv
