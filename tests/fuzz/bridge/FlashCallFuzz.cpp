// Feeds arbitrary requests through the whole movie-to-host road: request
// parsing, dispatch to a module that echoes its arguments, and the reply's
// encoding; and the argument parser and the encoder on their own. The input
// bytes are taken as UTF-16 units, as the player delivers requests.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bridge/ModuleRegistry.h"
#include "bridge/TextHelpers.h"
#include "bridge/WireFormat.h"
#include "tests/native/bridge/StubForm.h"

namespace {

using namespace orv;

class EchoMethod : public ModuleMethod {
 public:
  const char16_t* invoke(FormBase*, ArgList* arguments) override {
    return answer(bridge::joinText(*arguments, u"\""));
  }
  std::u16string name() const override { return u"echo"; }
};

class EchoModule : public RuntimeModule {
 public:
  EchoModule() : RuntimeModule(u"orv fuzz", u"1.0.0", u"orv.Echo") {}
  bool initialise() override { return addMethod(std::make_unique<EchoMethod>()); }
  void tick() override {}
};

class SilentPlayer : public MoviePlayer {
 public:
  bool hasPlayer() const override { return true; }
  bool setVariable(const std::u16string&, const std::u16string&) override { return true; }
  void callFunction(const std::u16string&) override {}
};

struct Bridge {
  Bridge() : form(stub, u"main", false, player) {
    module.initialise();
    registry.registerModule(module.name(), &module);
    registry.addForm(0, &form);
  }
  EchoModule module;
  testing::StubForm stub{0};
  SilentPlayer player;
  FormLink form;
  ModuleRegistry registry;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Every command writes a trace line to stderr; libFuzzer closes the
  // target's stderr with this flag and keeps its own reports.
  static std::string flag = "-close_fd_mask=2";
  static char** arguments = new char*[*argc + 2];
  for (int i = 0; i < *argc; ++i) arguments[i] = (*argv)[i];
  arguments[*argc] = flag.data();
  arguments[*argc + 1] = nullptr;
  *argc += 1;
  *argv = arguments;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bridge* bridge = new Bridge();
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);

  const std::u16string reply = bridge->registry.handleFlashCall(text);
  if (reply.rfind(u"<string>", 0) != 0) __builtin_trap();

  const ArgList arguments = bridge::parseArgumentBlock(text);
  // Unescaping only ever shortens an argument.
  std::size_t total = 0;
  for (const std::u16string& argument : arguments) total += argument.size();
  if (total > text.size()) __builtin_trap();

  const std::u16string encoded = bridge::encodeResult(text);
  // Encoding never leaves markup characters behind.
  if (encoded.find_first_of(u"<>") != std::u16string::npos) __builtin_trap();
  return 0;
}
