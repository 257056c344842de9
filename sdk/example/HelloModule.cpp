// orv.Extensions.Hello: an example runtime-module library. Build it as shown
// in docs/sdk.md and list the .ovd under "runtimeModules" in a project.
//
// Movie side:
//   orv.Extensions.Hello.greet("Ada")       -> "Hello, Ada!"
//   orv.Extensions.Hello.retitle("Notes")   -> the form's new caption
//   orv.Extensions.Hello.ticks()            -> how often the host ticked us
//   orv.Extensions.Hello.displayModes()     -> the display modes, "WxHxBPP@Hz"
#include <orv/ArgList.h>
#include <orv/FormBase.h>
#include <orv/ModuleHost.h>
#include <orv/ModuleMethod.h>
#include <orv/PluginExports.h>
#include <orv/RuntimeModule.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Results travel as text; a string is written in double quotes.
std::u16string quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string decimal(std::uint32_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), char16_t(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

// greet(name): uses its argument; with none it does nothing, as every
// method given too few arguments does.
class GreetMethod : public orv::ModuleMethod {
 public:
  const char16_t* invoke(orv::FormBase*, orv::ArgList* arguments) override {
    if (arguments->empty()) return answerNothing();
    return answer(quoted(u"Hello, " + (*arguments)[0] + u"!"));
  }
  std::u16string name() const override { return u"greet"; }
};

// retitle(title): drives the calling form through its interface and answers
// the caption the form now shows.
class RetitleMethod : public orv::ModuleMethod {
 public:
  const char16_t* invoke(orv::FormBase* form, orv::ArgList* arguments) override {
    if (arguments->empty() || !form) return answerNothing();
    form->setTitle((*arguments)[0]);
    return answer(quoted(form->getTitle()));
  }
  std::u16string name() const override { return u"retitle"; }
};

// ticks(): the count kept by tick(), which runs on the host's poll thread
// while this runs on the UI thread; the counter is atomic for that reason.
class TicksMethod : public orv::ModuleMethod {
 public:
  explicit TicksMethod(const std::atomic<std::uint32_t>& ticks) : ticks_(ticks) {}
  const char16_t* invoke(orv::FormBase*, orv::ArgList*) override { return answer(decimal(ticks_)); }
  std::u16string name() const override { return u"ticks"; }

 private:
  const std::atomic<std::uint32_t>& ticks_;
};

// displayModes(): the host's table of display modes, read through the
// registry pointer the host wrote into the module.
class DisplayModesMethod : public orv::ModuleMethod {
 public:
  explicit DisplayModesMethod(const orv::RuntimeModule& module) : module_(module) {}
  const char16_t* invoke(orv::FormBase*, orv::ArgList*) override {
    const orv::ModuleHost* host = module_.registry();
    std::u16string list = u"[";
    const std::int32_t count = host ? host->displayModeCount() : 0;
    const orv::DisplayMode* modes = host ? host->displayModeTable() : nullptr;
    for (std::int32_t i = 0; modes && i < count; ++i) {
      if (i > 0) list += u",";
      const orv::DisplayMode& mode = modes[i];
      list += quoted(decimal(mode.width) + u"x" + decimal(mode.height) + u"x" +
                     decimal(mode.bitsPerPixel) + u"@" + decimal(mode.refreshRate));
    }
    return answer(list + u"]");
  }
  std::u16string name() const override { return u"displayModes"; }

 private:
  const orv::RuntimeModule& module_;
};

class HelloModule : public orv::RuntimeModule {
 public:
  HelloModule() : RuntimeModule(u"orv example", u"1.0.0", u"orv.Extensions.Hello") {}

  bool initialise() override {
    addMethod(std::make_unique<GreetMethod>());
    addMethod(std::make_unique<RetitleMethod>());
    addMethod(std::make_unique<TicksMethod>(ticks_));
    addMethod(std::make_unique<DisplayModesMethod>(*this));
    return true;
  }

  void tick() override { ++ticks_; }

 private:
  std::atomic<std::uint32_t> ticks_{0};
};

// The library owns its module; it lives as long as the library is loaded.
HelloModule helloModule;

}  // namespace

ORV_PLUGIN_EXPORT std::int32_t ORV_PLUGIN_CALL GetNumPlugins() { return 1; }

ORV_PLUGIN_EXPORT orv::RuntimeModule* ORV_PLUGIN_CALL GetPluginInstance(std::int32_t index) {
  return index == 0 ? &helloModule : nullptr;
}
