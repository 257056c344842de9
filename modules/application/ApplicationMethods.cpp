/*
 * Implements the script-facing methods of the application module as small classes, one per
 * behaviour, and builds the list that the module registers. A call arrives through invoke of the
 * base, which passes the calling form and a never-null argument list to run and hands its text
 * back as the answer. Most classes forward to the application interface they hold by reference,
 * while others act on the calling form, the process or the shared full screen switch. Argument
 * counts are checked before an argument is read, and the calling form can be null.
 */
#include "modules/application/ApplicationMethods.h"

#include <chrono>
#include <thread>

#include "bridge/ModuleRegistry.h"
#include "bridge/ResultHelpers.h"
#include "bridge/TextHelpers.h"
#include "modules/ApplicationServices.h"
#include "modules/ScriptMethod.h"
#include "modules/application/ApplicationModule.h"
#include "modules/application/Environment.h"
#include "util/system/SystemHelper.h"
#include "util/text/Number.h"

namespace orv::application {
namespace {

using modules::quoted;
using modules::ScriptMethod;

// Must equal the text the application interface returns for an unknown variable, because the
// lookup below recognises a miss by comparing with it.
constexpr char16_t kNotFound[] = u"orv_notfound";

using AppMethod = modules::MethodOn<ApplicationServices>;

// The methods that the script class keeps for old movies and that do
// nothing.
class NoOpMethod final : public ScriptMethod {
 public:
  using ScriptMethod::ScriptMethod;
  // Answers an empty text whatever the arguments, so an old script that calls one of these names
  // carries on.
  std::u16string run(FormBase*, const ArgList&) override { return {}; }
};

class CreateFormMethod final : public AppMethod {
 public:
  explicit CreateFormMethod(ApplicationServices& app) : AppMethod(u"createForm", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // The count is tested first, so the name is read only when all seven arguments are there. A
    // name that a registered form already has is refused before anything is created.
    if (a.size() < 7 || target_.registry().formByName(a[0])) return u"false";
    // Arguments in order are name, style word, source path, x, y, width and height; the last four
    // arrive as text and are parsed here.
    return modules::boolResult(target_.createSecondaryForm(a[0], a[1], a[2], text::parseInt(a[3]),
                                                        text::parseInt(a[4]),
                                                        text::parseInt(a[5]),
                                                        text::parseInt(a[6])));
  }
};

class BringToFrontMethod final : public AppMethod {
 public:
  explicit BringToFrontMethod(ApplicationServices& app) : AppMethod(u"bringToFront", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    // This sets the topmost state rather than raising the window once, so the main form stays
    // above ordinary windows until that state is cleared.
    target_.setMainFormTopmost();
    return {};
  }
};

class SendToBackMethod final : public AppMethod {
 public:
  explicit SendToBackMethod(ApplicationServices& app) : AppMethod(u"sendToBack", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    // Only takes the topmost state away; the window is not pushed behind others. The frame needs
    // no redraw because the style bits did not change, unlike when full screen ends.
    target_.clearMainFormTopmost(false);
    return {};
  }
};

class DelayMethod final : public ScriptMethod {
 public:
  DelayMethod() : ScriptMethod(u"delay") {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return {};
    const std::int32_t milliseconds = text::parseInt(a[0]);
    // Blocks the calling thread for the whole time, so nothing else runs on it meanwhile: "250"
    // holds it for 250 ms. Zero and negative values return at once.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return {};
  }
};

class EnableExitHandlerMethod final : public ScriptMethod {
 public:
  EnableExitHandlerMethod() : ScriptMethod(u"enableExitHandler") {}
  std::u16string run(FormBase* form, const ArgList&) override {
    // The handler is switched on for the calling form alone; a call without a form does nothing.
    if (form) form->enableExitHandler();
    return {};
  }
};

class ExitMethod final : public AppMethod {
 public:
  explicit ExitMethod(ApplicationServices& app) : AppMethod(u"exit", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // Asking needs the prompt; without it the application ends at once.
    if (a.size() >= 2 && a[0] == u"ask") {
      // The second argument is the question shown. The call waits here until the user has
      // answered.
      const int answer = SystemHelper::instance().messageBox(
          a[1], u"Information", box::kIconInformation | box::kButtonsOkCancel);
      // Cancel is the one answer that keeps the application running; any other result falls
      // through to the end below.
      if (answer == box::kCancel) return {};
    }
    target_.endApplication();
    return {};
  }
};

class ExitWithCodeMethod final : public AppMethod {
 public:
  explicit ExitWithCodeMethod(ApplicationServices& app) : AppMethod(u"exitWithCode", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // Without an argument no code is stored and no close is requested, so the call has no effect.
    if (!a.empty()) target_.requestExit(text::parseInt(a[0]));
    return {};
  }
};

class ExitWithModalResultMethod final : public AppMethod {
 public:
  explicit ExitWithModalResultMethod(ApplicationServices& app)
      : AppMethod(u"exitWithModalResult", app) {}
  std::u16string run(FormBase* form, const ArgList& a) override {
    if (a.empty()) return {};
    // The text is stored before the form is hidden, so it is already in place when the hiding
    // takes effect. It is stored even when there is no calling form.
    target_.modalResult() = a[0];
    if (form) form->hide();
    return {};
  }
};

class CommandLineParameterMethod final : public AppMethod {
 public:
  explicit CommandLineParameterMethod(ApplicationServices& app)
      : AppMethod(u"getCMDParams", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return quoted({});
    const std::vector<std::u16string> arguments = target_.commandLineArguments();
    // For a program started with two arguments the list has three entries: index 1 and 2 answer
    // them, while 0, 3 and negative numbers answer a quoted empty text.
    const std::int32_t index = text::parseInt(a[0]);
    // Index 0 is the program itself and is never given out.
    if (index <= 0 || static_cast<std::size_t>(index) >= arguments.size()) return quoted({});
    return quoted(arguments[static_cast<std::size_t>(index)]);
  }
};

class GetEnvironmentVariableMethod final : public ScriptMethod {
 public:
  GetEnvironmentVariableMethod() : ScriptMethod(u"getEnvVar") {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return {};
    const std::optional<std::u16string> value = environment::read(a[0]);
    // An unset, overlong or empty variable answers a bare empty text, without the quotes that a
    // real value gets.
    if (!value || value->empty()) return {};
    // Backslashes are doubled because the value travels inside a quoted string: C:\Temp is sent as
    // "C:\\Temp" and reads as the original once unescaped.
    return quoted(bridge::replacedAll(*value, u"\\", u"\\\\"));
  }
};

class SetEnvironmentVariableMethod final : public ScriptMethod {
 public:
  SetEnvironmentVariableMethod() : ScriptMethod(u"setEnvVar") {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // The change is visible to later getEnvVar calls, since both work on the environment of this
    // process.
    if (a.size() >= 2) environment::write(a[0], a[1]);
    return {};
  }
};

// getSecureVar and getGlobalVar: a project variable by name.
class ProjectVariableMethod final : public AppMethod {
 public:
  using Reader = std::u16string (ApplicationServices::*)(const std::u16string&);
  ProjectVariableMethod(std::u16string name, ApplicationServices& app, Reader reader)
      : AppMethod(std::move(name), app), reader_(reader) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return quoted(kNotFound);
    // The member pointer selects which variable set is read. It points to a virtual method, so the
    // call still reaches the override of the actual application object.
    const std::u16string value = (target_.*reader_)(a[0]);
    // The marker skips the escaping meant for values, so scripts can compare with its exact text.
    if (value == kNotFound) return quoted(kNotFound);
    return quoted(bridge::quoteInner(value));
  }

 private:
  Reader reader_;
};

class MaximizeMethod final : public ScriptMethod {
 public:
  MaximizeMethod() : ScriptMethod(u"maximize") {}
  std::u16string run(FormBase* form, const ArgList&) override {
    // Acts on the form that made the call, which need not be the main form.
    if (form) form->maximize();
    return {};
  }
};

class MinimizeMethod final : public AppMethod {
 public:
  explicit MinimizeMethod(ApplicationServices& app) : AppMethod(u"minimize", app) {}
  std::u16string run(FormBase* form, const ArgList&) override {
    // Goes through the application by id instead of calling the form directly, because the tray
    // setting and the AppMinimize event are handled there.
    if (form) target_.minimizeForm(form->getId());
    return {};
  }
};

class MinimizeToTrayMethod final : public AppMethod {
 public:
  explicit MinimizeToTrayMethod(ApplicationServices& app) : AppMethod(u"minimizeToTray", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // Only the exact text "true" turns the tray on; any other argument turns it off, and no
    // argument leaves the setting alone.
    if (!a.empty()) target_.setMinimizeToTray(a[0] == u"true");
    return {};
  }
};

class PrintMethod final : public AppMethod {
 public:
  explicit PrintMethod(ApplicationServices& app) : AppMethod(u"printVar", app) {}
  std::u16string run(FormBase* form, const ArgList& a) override {
    if (a.size() < 2) return {};
    // Without a calling form the print dialog has no owner window. The dialog appears only when
    // the second argument is exactly "true".
    target_.printText(form ? form->getWindow() : nullptr, a[0], a[1] == u"true");
    return {};
  }
};

class RestoreMethod final : public AppMethod {
 public:
  explicit RestoreMethod(ApplicationServices& app) : AppMethod(u"restore", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    // Restores every form, not just the caller, so it is not the plain counterpart of minimize.
    target_.restoreAll();
    return {};
  }
};

class SayMethod final : public AppMethod {
 public:
  explicit SayMethod(ApplicationServices& app) : AppMethod(u"say", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // A missing voice is not the movie's concern.
    if (!a.empty()) target_.speak(a[0]);
    return {};
  }
};

class ShakeMethod final : public AppMethod {
 public:
  explicit ShakeMethod(ApplicationServices& app) : AppMethod(u"shake", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return {};
    // The main form shakes whichever form made the call; the argument is passed on unparsed.
    if (FormBase* mainForm = target_.mainForm()) mainForm->shake(a[0]);
    return {};
  }
};

// getfilename and getfilenameUnicode.
class ExecutableFileNameMethod final : public AppMethod {
 public:
  ExecutableFileNameMethod(std::u16string name, ApplicationServices& app)
      : AppMethod(std::move(name), app) {}
  std::u16string run(FormBase*, const ArgList&) override { return target_.executableFileName(); }
};

// getpath and getpathUnicode.
class ExecutablePathMethod final : public AppMethod {
 public:
  ExecutablePathMethod(std::u16string name, ApplicationServices& app)
      : AppMethod(std::move(name), app) {}
  std::u16string run(FormBase*, const ArgList&) override { return target_.executablePath(); }
};

class IsMinimizedMethod final : public AppMethod {
 public:
  explicit IsMinimizedMethod(ApplicationServices& app) : AppMethod(u"getisMinimized", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    FormBase* mainForm = target_.mainForm();
    // With no main form the answer is empty, which differs from "false" for a window that is not
    // minimised.
    if (!mainForm) return {};
    return modules::boolResult(mainForm->getWindowState() == u"min");
  }
};

class SetTitleMethod final : public AppMethod {
 public:
  explicit SetTitleMethod(ApplicationServices& app) : AppMethod(u"settitle", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (!a.empty()) target_.setTitle(a[0]);
    return {};
  }
};

class FormNamesMethod final : public AppMethod {
 public:
  explicit FormNamesMethod(ApplicationServices& app) : AppMethod(u"getFormNames", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    // Ids are never reused, so every form of the run has an id up to the
    // counter; closed forms are simply not found.
    std::u16string joined;
    const std::int32_t last = target_.formCounter();
    for (std::int32_t id = 0; id <= last; ++id) {
      const FormLink* form = target_.registry().formById(id);
      if (!form) continue;
      // The separator goes in only once a name is present, so a closed form leaves no gap: ids 0
      // "main" and 2 "help" with 1 closed join to main|help.
      if (!joined.empty()) joined += u'|';
      joined += form->name();
    }
    return bridge::toArrayResult(joined, u"|");
  }
};

class SwitchFullScreenMethod final : public ScriptMethod {
 public:
  // Keeps a reference only. The on/off state and saved style live in the switch, which must
  // outlive this method.
  explicit SwitchFullScreenMethod(FullScreenSwitch& fullScreen)
      : ScriptMethod(u"switchFullScreen"), fullScreen_(fullScreen) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (!a.empty()) fullScreen_.apply(a[0]);
    return {};
  }

 private:
  FullScreenSwitch& fullScreen_;
};

}  // namespace

std::vector<std::unique_ptr<ModuleMethod>> makeMethods(ApplicationServices& app,
                                                       FullScreenSwitch& fullScreen) {
  std::vector<std::unique_ptr<ModuleMethod>> methods;
  // Takes ownership of the new object, so each call below must pass a fresh one. The order of the
  // calls is the order of the returned list.
  auto add = [&methods](ModuleMethod* method) { methods.emplace_back(method); };
  add(new NoOpMethod(u"bArray"));
  add(new CreateFormMethod(app));
  add(new NoOpMethod(u"deleteForm"));
  add(new BringToFrontMethod(app));
  add(new DelayMethod());
  add(new NoOpMethod(u"doEvents"));
  add(new EnableExitHandlerMethod());
  add(new ExitMethod(app));
  add(new ExitWithCodeMethod(app));
  add(new ExitWithModalResultMethod(app));
  add(new CommandLineParameterMethod(app));
  add(new GetEnvironmentVariableMethod());
  // The same class serves getGlobalVar further down; only the name and the reader differ.
  add(new ProjectVariableMethod(u"getSecureVar", app, &ApplicationServices::secureVariable));
  add(new MaximizeMethod());
  add(new MinimizeMethod(app));
  add(new MinimizeToTrayMethod(app));
  add(new PrintMethod(app));
  add(new RestoreMethod(app));
  add(new SayMethod(app));
  add(new SendToBackMethod(app));
  add(new SetEnvironmentVariableMethod());
  add(new ShakeMethod(app));
  add(new NoOpMethod(u"showTips"));
  add(new NoOpMethod(u"textAreaEnhance"));
  add(new ProjectVariableMethod(u"getGlobalVar", app, &ApplicationServices::globalVariable));
  add(new ExecutableFileNameMethod(u"getfilename", app));
  add(new ExecutableFileNameMethod(u"getfilenameUnicode", app));
  add(new NoOpMethod(u"getfilenameUnix"));
  add(new IsMinimizedMethod(app));
  add(new ExecutablePathMethod(u"getpath", app));
  add(new ExecutablePathMethod(u"getpathUnicode", app));
  add(new NoOpMethod(u"getpathUnix"));
  add(new SetTitleMethod(app));
  add(new FormNamesMethod(app));
  add(new SwitchFullScreenMethod(fullScreen));
  return methods;
}

}  // namespace orv::application
