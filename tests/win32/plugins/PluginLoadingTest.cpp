// Loading runtime-module libraries: real DLLs written, listed and loaded by
// the registry under Wine.
#include <gtest/gtest.h>

#include "bridge/ModuleRegistry.h"
#include "bridge/RuntimeModuleFiles.h"
#include "project/EmbeddedFile.h"
#include "tests/win32/plugins/PluginTestSupport.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::testing {
namespace {

namespace fs = std::filesystem;

EmbeddedFile carried(const fs::path& library) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(file::readWholeFile(library.u16string(), bytes)) << library;
  EmbeddedFile file;
  file.setPlainContents(bytes);
  return file;
}

// Start-up's road: a temporary folder for the run and a working directory.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override { takePluginLog(); }

  bool loadAtStartUp(const std::vector<EmbeddedFile>& files) {
    return loadRuntimeModules(registry, files, temporary.path().u16string(),
                              workingDirectory.path().u16string(), extracted);
  }

  ScratchFolder temporary;
  ScratchFolder workingDirectory;
  std::vector<std::u16string> extracted;
  // Destroyed first, so that the libraries are unloaded before the folders go.
  ModuleRegistry registry;
};

TEST_F(StartUpTest, CarriedLibrariesAreWrittenAsNumberedFilesAndLoadedFromTheTemporaryFolder) {
  copyLibrary(builtLibrary("working_directory"), workingDirectory.path(), "other.ovd");

  ASSERT_TRUE(loadAtStartUp({carried(builtLibrary("alpha")), carried(builtLibrary("zip_first")),
                             carried(builtLibrary("empty"))}));

  EXPECT_EQ(extracted, (std::vector<std::u16string>{u"0.ovd", u"1.ovd", u"2.ovd"}));
  ASSERT_EQ(registry.libraries().size(), 3u);
  for (const auto& library : registry.libraries()) {
    EXPECT_EQ(mappedFrom(*library).parent_path(), temporary.path());
  }
  EXPECT_EQ(callModule(registry, u"orv.Extensions.Alpha", u"who"), u"\"alpha\"");
  EXPECT_EQ(callModule(registry, u"orv.Extensions.Zip", u"who"), u"\"first\"");
  // The working directory was not searched.
  EXPECT_EQ(registry.modules().count(u"orv.Extensions.FromWorkingDirectory"), 0u);
  EXPECT_TRUE(registry.isPollThreadRunning());
}

TEST_F(StartUpTest, ARefusingSecondInstanceStopsTheFolderAndTheWorkingDirectoryIsSearched) {
  copyLibrary(builtLibrary("working_directory"), workingDirectory.path(), "other.ovd");

  ASSERT_TRUE(loadAtStartUp({carried(builtLibrary("refusing"))}));

  // The library's first module initialised, but the library was refused as
  // a whole: nothing of it stays registered or mapped.
  EXPECT_EQ(registry.modules().count(u"orv.Extensions.Accepting"), 0u);
  EXPECT_EQ(registry.modules().count(u"orv.Extensions.Refusing"), 0u);
  EXPECT_FALSE(isMapped(temporary.path() / "0.ovd"));
  EXPECT_EQ(takePluginLog(), u"release:refusing,release:refusing,unload:refusing");

  EXPECT_EQ(callModule(registry, u"orv.Extensions.FromWorkingDirectory", u"who"), u"\"cwd\"");
  EXPECT_TRUE(registry.isPollThreadRunning());
}

TEST_F(StartUpTest, NoCarriedLibrariesAndNoneInTheWorkingDirectoryLeaveNoPollThread) {
  workingDirectory.addFile("notes.ovdx");
  workingDirectory.addFolder("folder.ovd");

  ASSERT_TRUE(loadAtStartUp({}));

  EXPECT_TRUE(extracted.empty());
  EXPECT_TRUE(registry.libraries().empty());
  EXPECT_FALSE(registry.isPollThreadRunning());
  EXPECT_FALSE(quitEventExists());
}

TEST_F(StartUpTest, AFileThatCannotBeWrittenFailsStartUp) {
  std::vector<std::u16string> written;
  const fs::path missing = temporary.path() / "absent";
  EXPECT_FALSE(writeRuntimeModuleFiles({carried(builtLibrary("alpha"))}, missing.u16string(),
                                       written));
  EXPECT_TRUE(written.empty());
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { takePluginLog(); }
  bool load(const std::string& name) {
    return registry.loadPluginLibrary(builtLibrary(name).u16string());
  }
  ModuleRegistry registry;
};

TEST_F(LibraryTest, ALibraryWithoutModulesStaysLoaded) {
  ASSERT_TRUE(load("empty"));
  ASSERT_EQ(registry.libraries().size(), 1u);
  EXPECT_TRUE(registry.libraries()[0]->isLoaded());
  EXPECT_TRUE(registry.modules().empty());
}

TEST_F(LibraryTest, OfTwoLibrariesOfferingOneNameTheFirstAnswersAndBothStayLoaded) {
  ASSERT_TRUE(load("zip_first"));
  ASSERT_TRUE(load("zip_second"));

  EXPECT_EQ(callModule(registry, u"orv.Extensions.Zip", u"who"), u"\"first\"");
  EXPECT_EQ(registry.libraries().size(), 2u);
  EXPECT_TRUE(isMapped(builtLibrary("zip_second")));
}

TEST_F(LibraryTest, LibrariesThatCannotServeAreRefusedAndUnloaded) {
  const struct {
    const char* name;
    fs::path path;
  } cases[] = {
      {"a null second instance", builtLibrary("null_second")},
      {"a refusing second instance", builtLibrary("refusing")},
      {"no file", builtLibrary("absent")},
      {"not a library", fs::path(FORM_BASE_HEADER)},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    EXPECT_FALSE(registry.loadPluginLibrary(refused.path.u16string()));
    EXPECT_FALSE(isMapped(refused.path));
  }
  EXPECT_TRUE(registry.modules().empty());
  EXPECT_TRUE(registry.libraries().empty());
}

TEST_F(LibraryTest, ShutdownReleasesEachLibraryAndUnloadsItInLoadOrder) {
  ASSERT_TRUE(load("beta"));
  ASSERT_TRUE(load("alpha"));
  takePluginLog();

  registry.shutdown();

  EXPECT_EQ(takePluginLog(), u"release:beta,unload:beta,release:alpha,unload:alpha");
  EXPECT_FALSE(isMapped(builtLibrary("alpha")));
  EXPECT_TRUE(registry.modules().empty());
  EXPECT_TRUE(registry.libraries().empty());
  registry.shutdown();
  EXPECT_EQ(takePluginLog(), u"");
}

TEST_F(LibraryTest, AnExtensionModuleIsAnnouncedInTheApiDeclaration) {
  ASSERT_TRUE(load("alpha"));
  const std::u16string declaration = registry.buildApiDeclaration();
  EXPECT_TRUE(declaration.starts_with(
      u"Extensions<{!!v!!}><{!v!!}>Extensions.Alpha<{!!v!!}><{!v!!}>GlobalVariables<{!!v!!}>"))
      << text::utf16ToUtf8(declaration.substr(0, 120));
}

}  // namespace
}  // namespace orv::testing
