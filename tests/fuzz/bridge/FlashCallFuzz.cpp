// Feeds arbitrary requests through the whole movie-to-host road: request
// parsing, dispatch to a module that answers its arguments, and the reply's
// encoding; and the argument parser and the encoder on their own. The input
// bytes are taken as UTF-16 units, as the player delivers requests.
// The argument parser is also checked against its steps done one by one.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bridge/ModuleRegistry.h"
#include "bridge/TextHelpers.h"
#include "bridge/WireFormat.h"
#include "tests/native/bridge/JoinModule.h"
#include "tests/native/bridge/StubForm.h"

namespace {

using namespace orv;

class SilentPlayer : public MoviePlayer {
 public:
  bool hasPlayer() const override { return true; }
  bool setVariable(const std::u16string&, const std::u16string&) override { return true; }
  void callFunction(const std::u16string&) override {}
};

// The argument parser's steps one after the other, as plainly as they can be
// written; the parser does them in one walk and must agree.
ArgList argumentsStepByStep(std::u16string_view block) {
  std::size_t marker = block.find(bridge::kEscapedArgumentMarker);
  std::size_t length = bridge::kEscapedArgumentMarker.size();
  if (marker == std::u16string_view::npos) {
    marker = block.find(bridge::kArgumentMarker);
    length = bridge::kArgumentMarker.size();
  }
  if (marker == std::u16string_view::npos) return {};
  const std::u16string list = bridge::replacedAll(block.substr(marker + length), u"&quot;", u"");
  ArgList pieces = bridge::splitText(list, u",");
  for (std::u16string& piece : pieces) bridge::unescapeArgument(piece);
  return pieces;
}

struct Bridge {
  Bridge() : form(stub, u"main", false, player) {
    module.initialise();
    registry.registerModule(module.name(), &module);
    registry.addForm(0, &form);
  }
  testing::JoinModule module;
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
  if (arguments != argumentsStepByStep(text)) __builtin_trap();
  // Unescaping only ever shortens an argument.
  std::size_t total = 0;
  for (const std::u16string& argument : arguments) total += argument.size();
  if (total > text.size()) __builtin_trap();

  const std::u16string encoded = bridge::encodeResult(text);
  // Encoding never leaves markup characters behind.
  if (encoded.find_first_of(u"<>") != std::u16string::npos) __builtin_trap();
  return 0;
}
