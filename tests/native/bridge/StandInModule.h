#pragma once

#include <orv/FormBase.h>
#include <orv/RuntimeModule.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::testing {

// One call that reached a stand-in method.
struct MethodCall {
  std::u16string method;
  std::int32_t formId;
  ArgList arguments;
};

// A method that records its calls and answers a fixed text.
class StandInMethod : public ModuleMethod {
 public:
  StandInMethod(std::u16string name, std::u16string answerText, std::vector<MethodCall>& calls)
      : name_(std::move(name)), answerText_(std::move(answerText)), calls_(calls) {}

  const char16_t* invoke(FormBase* form, ArgList* arguments) override {
    calls_.push_back({name_, form->getId(), *arguments});
    return answer(answerText_);
  }
  std::u16string name() const override { return name_; }

 private:
  std::u16string name_;
  std::u16string answerText_;
  std::vector<MethodCall>& calls_;
};

// A module whose methods answer fixed texts; it can refuse to initialise and
// notes its initialisation in a shared log.
class StandInModule : public RuntimeModule {
 public:
  struct Method {
    std::u16string name;
    std::u16string answer;
  };

  StandInModule(std::u16string name, std::vector<Method> methods, std::vector<MethodCall>& calls)
      : RuntimeModule(u"orv tests", u"1.0.0", std::move(name)),
        methods_(std::move(methods)),
        calls_(calls) {}

  bool initialise() override {
    if (initialiseLog) initialiseLog->push_back(name());
    if (refuse) return false;
    for (const Method& method : methods_) {
      addMethod(std::make_unique<StandInMethod>(method.name, method.answer, calls_));
    }
    return true;
  }
  void tick() override {}

  bool refuse = false;
  std::vector<std::u16string>* initialiseLog = nullptr;

 private:
  std::vector<Method> methods_;
  std::vector<MethodCall>& calls_;
};

}  // namespace orv::testing
