#pragma once

#include <orv/RuntimeModule.h>

#include <memory>
#include <string>
#include <utility>

namespace orv::testing {

// A method that answers its arguments joined by "|", as a quoted string.
class JoinMethod : public ModuleMethod {
 public:
  const char16_t* invoke(FormBase*, ArgList* arguments) override {
    std::u16string text = u"\"";
    for (std::size_t i = 0; i < arguments->size(); ++i) {
      if (i > 0) text += u'|';
      text += (*arguments)[i];
    }
    text += u'"';
    return answer(std::move(text));
  }
  std::u16string name() const override { return u"join"; }
};

// "orv.Join" with its one method "join": a module that keeps no state, for
// programs that run many commands.
class JoinModule : public RuntimeModule {
 public:
  JoinModule() : RuntimeModule(u"orv tests", u"1.0.0", u"orv.Join") {}
  bool initialise() override { return addMethod(std::make_unique<JoinMethod>()); }
  void tick() override {}
};

}  // namespace orv::testing
