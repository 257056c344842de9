#pragma once

#include <orv/ArgList.h>

#include <string>

namespace orv {

class FormBase;

// One script method of a runtime module, e.g. "getEnvVar" of orv.Application.
// Libraries that serve script classes derive from this class; its virtual
// operations and their order are shared with the host, so they never change.
class ModuleMethod {
 public:
  virtual ~ModuleMethod() = default;

  // Runs the method for the calling form. The returned text stays valid
  // until the next invocation of the same method.
  virtual const char16_t* invoke(FormBase* form, ArgList* arguments) = 0;

  // The method's script name, matched exactly against the command.
  virtual std::u16string name() const = 0;

 protected:
  // Keeps the method's answer and returns it in the form invoke() hands back.
  const char16_t* answer(std::u16string text) {
    result_ = std::move(text);
    return result_.c_str();
  }
  const char16_t* answerNothing() { return answer({}); }

  std::u16string result_;
};

}  // namespace orv
