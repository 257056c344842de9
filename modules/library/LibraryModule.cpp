/*
 * Offers the embedded files to scripts. The method objects check their arguments and pass the work
 * to the functions in orv::library; four of them write to disk and return an empty text whether or
 * not anything was written, and one returns the contents as a quoted text.
 */
#include "modules/library/LibraryModule.h"

#include "modules/ScriptMethod.h"
#include "modules/library/EmbeddedFileWriter.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using modules::ScriptMethod;

using LibraryMethod = modules::MethodOn<ApplicationServices>;

// Extracts into the folder given as the first argument; an empty folder is turned away by
// extractAllTo.
class ExtractAllToDirMethod final : public LibraryMethod {
 public:
  explicit ExtractAllToDirMethod(ApplicationServices& app)
      : LibraryMethod(u"extractAllToDir", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (!a.empty()) library::extractAllTo(target_, a[0]);
    return {};
  }
};

// The target is the process's current directory at the moment of the call, so a change of
// directory moves it.
class ExtractAllToExecPathMethod final : public LibraryMethod {
 public:
  explicit ExtractAllToExecPathMethod(ApplicationServices& app)
      : LibraryMethod(u"extractAllToExecPath", app) {}
  std::u16string run(FormBase*, const ArgList&) override {
    library::extractAllTo(target_, SystemHelper::instance().currentDirectory());
    return {};
  }
};

class ExtractToExecPathMethod final : public LibraryMethod {
 public:
  explicit ExtractToExecPathMethod(ApplicationServices& app)
      : LibraryMethod(u"extractToExecPath", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    // The empty name must be caught here: joinFolder would turn it into the bare folder path,
    // which passes the check for an empty target in extractToFile.
    if (a.size() < 2 || a[0].empty() || a[1].empty()) return {};
    library::extractToFile(
        target_, a[0], library::joinFolder(SystemHelper::instance().currentDirectory(), a[1]));
    return {};
  }
};

// Takes the embedded name and the target path, which is used as given; extractToFile checks both
// for being empty.
class ExtractToFileMethod final : public LibraryMethod {
 public:
  explicit ExtractToFileMethod(ApplicationServices& app) : LibraryMethod(u"extractToFile", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.size() >= 2) library::extractToFile(target_, a[0], a[1]);
    return {};
  }
};

// Without an argument the result is an empty text with no quotes, while an unknown file gives a
// quoted empty text, since fileAsText returns an empty string for it.
class ExtractToVarMethod final : public LibraryMethod {
 public:
  explicit ExtractToVarMethod(ApplicationServices& app) : LibraryMethod(u"extractToVar", app) {}
  std::u16string run(FormBase*, const ArgList& a) override {
    if (a.empty()) return {};
    return modules::quoted(library::fileAsText(target_, a[0]));
  }
};

}  // namespace

LibraryModule::LibraryModule(ApplicationServices& app)
    : RuntimeModule(modules::kAuthor, modules::kVersion, kName), app_(app) {}

// The methods hold a reference to the services, which therefore have to outlive the module.
bool LibraryModule::initialise() {
  addMethod(std::make_unique<ExtractAllToDirMethod>(app_));
  addMethod(std::make_unique<ExtractAllToExecPathMethod>(app_));
  addMethod(std::make_unique<ExtractToExecPathMethod>(app_));
  addMethod(std::make_unique<ExtractToFileMethod>(app_));
  addMethod(std::make_unique<ExtractToVarMethod>(app_));
  return true;
}

}  // namespace orv
