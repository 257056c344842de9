#pragma once

#include <gtest/gtest.h>
#include <orv/RuntimeModule.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/FormLink.h"
#include "bridge/ModuleRegistry.h"
#include "bridge/MoviePlayer.h"
#include "player/display/Player.h"
#include "player/display/scripting/Avm1Engine.h"
#include "tests/native/bridge/StandInModule.h"
#include "tests/native/bridge/StubForm.h"
#include "tools/as2c/compiler/MovieCompiler.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::testing {

// The host's side of a form's player: its two requests reach the engine.
class EnginePlayer : public MoviePlayer {
 public:
  explicit EnginePlayer(display::Player& player) : player_(player) {}
  bool hasPlayer() const override { return true; }
  bool setVariable(const std::u16string& name, const std::u16string& value) override {
    return player_.setVariable(name, value);
  }
  void callFunction(const std::u16string& invokeRequest) override {
    player_.callFunction(invokeRequest);
  }

 private:
  display::Player& player_;
};

// The running application as the declaration announces it.
class FakeHostEnvironment : public HostEnvironment {
 public:
  std::u16string executablePath() const override { return u"C:\\Apps\\demo.exe"; }
  std::int32_t screenWidth() const override { return 1024; }
  std::int32_t screenHeight() const override { return 768; }
  std::int32_t projectType() const override { return 0; }
};

// A form the way the runtime plays an older movie: the loader with the form
// id in place of its placeholder written as "~swd<id + 1>.swf", the real movie
// beside it as "~swd<id + 1>.dat", the player's ExternalInterface requests
// answered by a real registry.
class LoaderHost {
 public:
  LoaderHost(std::int32_t formId, std::u16string formName)
      : form_(formId),
        moviePlayer_(player_),
        link_(form_, std::move(formName), false, moviePlayer_),
        formId_(formId) {
    display::attachAvm1(player_, {});
    player_.setTraceHandler([this](std::u16string_view line) {
      traces_ += text::utf16ToUtf8(line) + "\n";
    });
    player_.setExternalCallHandler([this](std::u16string_view request) {
      requests_.emplace_back(request);
      if (!answerDeclaration_ && request.find(u"name=\"orv.initialise\"") != std::u16string::npos)
        return std::u16string(u"<string></string>");
      return registry_.handleFlashCall(request);
    });
    registry_.setHostEnvironment(&environment_);
    registry_.addForm(formId, &link_);
    // ctest runs the tests of this file side by side: one folder per test.
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("orv-loader-test-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  ~LoaderHost() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Registers a stand-in module whose methods answer fixed texts.
  void addModule(const std::u16string& name, std::vector<StandInModule::Method> methods) {
    auto module = std::make_unique<StandInModule>(name, std::move(methods), calls_);
    module->initialise();
    registry_.registerModule(name, module.get());
    modules_.push_back(std::move(module));
  }
  void addModule(std::unique_ptr<RuntimeModule> module) {
    module->initialise();
    registry_.registerModule(module->name(), module.get());
    modules_.push_back(std::move(module));
  }

  // Writes both files and plays the loader for some frames; false when a
  // file cannot be written or the loader cannot be played.
  bool play(const std::string& realMovieScript, int frames = 3) {
    const std::string number = std::to_string(formId_ + 1);
    std::vector<uint8_t> loader;
    if (!file::readWholeFile(hostPath(ORV_LOADER_SWF), loader)) return false;
    if (!replacePlaceholder(loader)) return false;
    const auto loaderPath = (folder_ / ("~swd" + number + ".swf")).u16string();
    if (!file::writeWholeFile(loaderPath, loader)) return false;
    if (!file::writeWholeFile((folder_ / ("~swd" + number + ".dat")).u16string(),
                              compile(realMovieScript)))
      return false;
    std::string error;
    if (!player_.loadFromPath(loaderPath, error)) return false;
    for (int i = 0; i < frames; ++i) player_.runFrame();
    return true;
  }

  void refuseDeclaration() { answerDeclaration_ = false; }

  display::Player& player() { return player_; }
  ModuleRegistry& registry() { return registry_; }
  FormLink& link() { return link_; }
  const std::string& traces() const { return traces_; }
  void clearTraces() { traces_.clear(); }
  const std::vector<std::u16string>& requests() const { return requests_; }
  std::vector<MethodCall>& calls() { return calls_; }

 private:
  // The build's paths are the build machine's; under Wine they lie on drive Z.
  static std::u16string hostPath(const char* path) {
#ifdef _WIN32
    return text::utf8ToUtf16(std::string("Z:") + path);
#else
    return text::utf8ToUtf16(path);
#endif
  }

  // The runtime's rule: the first "!}id}!" becomes the id as "%.6d".
  bool replacePlaceholder(std::vector<uint8_t>& movie) const {
    static const std::string placeholder = "!}id}!";
    auto found = std::search(movie.begin(), movie.end(), placeholder.begin(), placeholder.end());
    if (found == movie.end()) return false;
    char id[16];
    std::snprintf(id, sizeof id, "%.6d", static_cast<int>(formId_));
    std::copy(id, id + 6, found);
    return true;
  }

  static std::vector<uint8_t> compile(const std::string& script) {
    as2c::MovieOptions options;
    options.frames.push_back({"main.as", ""});
    as2c::SourceSet sources([script](const std::string& path) -> std::optional<std::string> {
      if (path == "main.as") return script;
      return std::nullopt;
    });
    return as2c::compileMovie(options, sources);
  }

  display::Player player_;
  FakeHostEnvironment environment_;
  ModuleRegistry registry_;
  StubForm form_;
  EnginePlayer moviePlayer_;
  FormLink link_;
  std::int32_t formId_;
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<RuntimeModule>> modules_;
  std::vector<MethodCall> calls_;
  std::vector<std::u16string> requests_;
  std::string traces_;
  bool answerDeclaration_ = true;
};

}  // namespace orv::testing
