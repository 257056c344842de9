#pragma once

#include <orv/ArgList.h>
#include <orv/FormBase.h>
#include <orv/ModuleMethod.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace orv::modules {

// Every built-in module carries the same author and version.
inline constexpr char16_t kAuthor[] = u"orv";
inline constexpr char16_t kVersion[] = u"1.0.0";

// The base of the built-in modules' methods: it keeps the script name and
// the last result, so each method only says what it answers for the calling
// form and the arguments. A method that is given fewer arguments than it
// needs answers its default without doing anything.
class ScriptMethod : public ModuleMethod {
 public:
  explicit ScriptMethod(std::u16string name) : name_(std::move(name)) {}

  std::u16string name() const final { return name_; }

  const char16_t* invoke(FormBase* form, ArgList* arguments) final {
    static const ArgList none;
    return answer(run(form, arguments ? *arguments : none));
  }

 protected:
  virtual std::u16string run(FormBase* form, const ArgList& arguments) = 0;

 private:
  std::u16string name_;
};

// A method that acts on one object of the running application: the
// application interface, or the module's own state such as its timers.
template <typename Target>
class MethodOn : public ScriptMethod {
 public:
  MethodOn(std::u16string name, Target& target) : ScriptMethod(std::move(name)), target_(target) {}

 protected:
  Target& target_;
};

// The text between double quotes, as module results carry strings.
inline std::u16string quoted(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + 2);
  result += u'"';
  result += text;
  result += u'"';
  return result;
}

inline std::u16string boolResult(bool value) { return value ? u"true" : u"false"; }

}  // namespace orv::modules
