#pragma once

#include <orv/RuntimeModule.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "bridge/FormLink.h"
#include "bridge/HostEnvironment.h"

namespace orv {

class DisplayModeList;

// The process-wide registry of the script classes (runtime modules) and the
// open forms, and the dispatcher that runs a movie's commands on them. The
// registry refers to modules and forms without owning them.
//
// Its maps are written only at start-up, at shutdown and when forms open and
// close, all on the UI thread; the poll thread only reads the modules map.
class ModuleRegistry {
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

  // Ends the poll thread when one runs; harmless to call again.
  void stopPollThread();
  // Stops the poll thread and forgets every module and form.
  void shutdown();

  // Set at the end of start-up; until then the poll thread ticks nothing.
  void setPollEnabled(bool enabled) { pollEnabled_ = enabled; }
  bool isPollEnabled() const { return pollEnabled_; }

  // The display modes of the main form's screen, kept here for modules.
  void setDisplayModes(DisplayModeList* modes) { displayModes_ = modes; }
  DisplayModeList* displayModes() const { return displayModes_; }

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

  ModuleMap modules_;
  FormMap forms_;
  DisplayModeList* displayModes_ = nullptr;
  std::atomic<bool> pollEnabled_{false};
  const HostEnvironment* host_ = nullptr;
  // Answers "orv.hasEI"; only grows.
  std::int64_t handshakeCounter_ = 0;
};

}  // namespace orv
