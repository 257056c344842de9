/*
 * Checks how SystemHelper derives the temporary and special folders on POSIX systems from
 * environment variables, defaults and the user-dirs.dirs file. Each case changes the environment
 * through EnvironmentOverride, which restores it on leaving scope, and then compares the returned
 * paths as text. The environment belongs to the whole process, so these cases must not overlap
 * with other threads that read or change it.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/native/system/ScratchFolder.h"
#include "util/system/SystemHelper.h"
#include "util/text/Utf8.h"

namespace orv {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride {
 public:
  // An empty optional stands for a variable that was unset, which is different from one set to
  // empty text, so it is removed rather than assigned.
  ~EnvironmentOverride() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void set(const std::string& name, const char* value) {
    // Just the first change of a name saves its old value. TMPDIR is set three times in one case
    // below; saving again would restore a test value instead of the original.
    if (!saved_.count(name)) {
      const char* old = getenv(name.c_str());
      // The text is copied at once because a later setenv or unsetenv may invalidate the pointer
      // from getenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string folderOf(int id) {
  return text::utf16ToUtf8(SystemHelper::instance().specialFolderPath(id));
}

TEST(PosixPaths, TempPathComesFromTmpdirWithOneTrailingSeparator) {
  EnvironmentOverride environment;
  environment.set("TMPDIR", "/var/tmp/orv");
  EXPECT_EQ(SystemHelper::instance().tempPath(), u"/var/tmp/orv/");
  environment.set("TMPDIR", "/var/tmp/orv/");
  EXPECT_EQ(SystemHelper::instance().tempPath(), u"/var/tmp/orv/");
  environment.set("TMPDIR", nullptr);
  EXPECT_EQ(SystemHelper::instance().tempPath(), u"/tmp/");
}

TEST(PosixPaths, FoldersFollowTheXdgVariables) {
  EnvironmentOverride environment;
  environment.set("HOME", "/home/ann");
  environment.set("XDG_CONFIG_HOME", "/cfg");
  environment.set("XDG_DATA_HOME", "/data");
  // Lists are separated by colons and the first entry wins: /etc/site supplies the common folders
  // here, not /etc/xdg.
  environment.set("XDG_CONFIG_DIRS", "/etc/site:/etc/xdg");
  environment.set("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  environment.set("XDG_DESKTOP_DIR", "/home/ann/Bureau");
  environment.set("XDG_DOCUMENTS_DIR", "/home/ann/Papers");

  // Ids without a folder on these systems, and 0x7F, are expected to give empty text rather than
  // an error.
  const std::pair<int, std::string> cases[] = {
      {folder::kDesktop, "/home/ann/Bureau"},
      {folder::kPersonal, "/home/ann/Papers"},
      {folder::kAppData, "/cfg"},
      {folder::kStartup, "/cfg/autostart"},
      {folder::kPrograms, "/data/applications"},
      {folder::kStartMenu, "/data/applications"},
      {folder::kFonts, "/data/fonts"},
      {folder::kCommonAppData, "/etc/site"},
      {folder::kCommonStartup, "/etc/site/autostart"},
      {folder::kCommonPrograms, "/usr/local/share/applications"},
      {folder::kCommonStartMenu, "/usr/local/share/applications"},
      {folder::kProgramFiles, "/opt"},
      {folder::kWindows, ""},
      {folder::kSystem, ""},
      {folder::kCookies, ""},
      {folder::kNetHood, ""},
      {0x7F, ""},
  };
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(folderOf(id), expected) << "folder id " << id;
  }
}

TEST(PosixPaths, WithoutVariablesFoldersSitBelowHome) {
  EnvironmentOverride environment;
  environment.set("HOME", "/home/bob");
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS",
                           "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR"}) {
    environment.set(name, nullptr);
  }
  // A relative value is not a base folder.
  environment.set("XDG_DATA_HOME", "relative/share");

  EXPECT_EQ(folderOf(folder::kDesktop), "/home/bob/Desktop");
  EXPECT_EQ(folderOf(folder::kPersonal), "/home/bob/Documents");
  EXPECT_EQ(folderOf(folder::kAppData), "/home/bob/.config");
  // The relative XDG_DATA_HOME is ignored, so the base falls back to .local/share below HOME
  // before fonts is appended.
  EXPECT_EQ(folderOf(folder::kFonts), "/home/bob/.local/share/fonts");
  EXPECT_EQ(folderOf(folder::kCommonAppData), "/etc/xdg");
  EXPECT_EQ(folderOf(folder::kCommonPrograms), "/usr/share/applications");
}

TEST(PosixPaths, UserFoldersAreReadFromTheUserDirsFile) {
  // Declared before the override, so it is destroyed after it: HOME is restored first and then the
  // folder it named is deleted.
  testing::ScratchFolder home;
  home.addFile(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EnvironmentOverride environment;
  environment.set("HOME", home.path().c_str());
  // With these variables unset, the file is looked up in .config below HOME and its entries
  // decide. $HOME in a value is expanded, while an absolute path such as /srv/docs is taken as it
  // stands.
  environment.set("XDG_CONFIG_HOME", nullptr);
  environment.set("XDG_DESKTOP_DIR", nullptr);
  environment.set("XDG_DOCUMENTS_DIR", nullptr);

  EXPECT_EQ(folderOf(folder::kDesktop), home.path().string() + "/Schreibtisch");
  EXPECT_EQ(folderOf(folder::kPersonal), "/srv/docs");
}

}  // namespace
}  // namespace orv
