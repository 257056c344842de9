/*
 * Checks the folder paths that SystemHelper returns against the form a full path must have and
 * against what Windows itself reports. It reads the real folders of the running system, so no
 * fixed path is expected beyond the drive prefix and the final character.
 */
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "util/system/SystemHelper.h"
#include "util/text/WideCast.h"

namespace orv {
namespace {

TEST(SpecialFolders, ResolveInsideThePrefix) {
  SystemHelper& helper = SystemHelper::instance();
  const int ids[] = {
      folder::kDesktop,       folder::kPrograms,        folder::kPersonal,
      folder::kFavorites,     folder::kStartup,         folder::kRecent,
      folder::kStartMenu,     folder::kNetHood,         folder::kFonts,
      folder::kCommonStartMenu, folder::kCommonPrograms, folder::kCommonStartup,
      folder::kAppData,       folder::kCookies,         folder::kHistory,
      folder::kCommonAppData, folder::kWindows,         folder::kSystem,
      folder::kProgramFiles,  folder::kCommonAdminTools,
  };
  for (int id : ids) {
    std::u16string path = helper.specialFolderPath(id);
    SCOPED_TRACE(::testing::Message() << "folder id " << id);
    // Asserted first: substr(1, 2) throws on an empty path and back() needs a character. For
    // "C:\Windows" the two characters taken are ":\".
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), u":\\");
    EXPECT_NE(path.back(), u'\\');
  }
}

TEST(SpecialFolders, NamedOperationsAgreeWithTheSystem) {
  SystemHelper& helper = SystemHelper::instance();
  wchar_t buffer[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryW(buffer, MAX_PATH), 0u);
  EXPECT_EQ(helper.windowsPath(), text::fromWide(buffer));
  ASSERT_GT(GetSystemDirectoryW(buffer, MAX_PATH), 0u);
  EXPECT_EQ(helper.systemPath(), text::fromWide(buffer));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(helper.appDataPath())));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(helper.fontsPath())));
}

TEST(SpecialFolders, AFolderWithoutFileSystemPathIsEmpty) {
  // The Control Panel is a virtual folder with no directory behind it, so the answer is an empty
  // string.
  EXPECT_EQ(SystemHelper::instance().specialFolderPath(CSIDL_CONTROLS), u"");
  EXPECT_EQ(SystemHelper::instance().specialFolderPath(0x7F), u"");
}

TEST(TempPath, IsTheSystemsWithItsTrailingBackslash) {
  // GetTempPathW can return up to MAX_PATH + 1 characters; the length it returns leaves out the
  // terminator.
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  ASSERT_GT(length, 0u);
  std::u16string temp = SystemHelper::instance().tempPath();
  EXPECT_EQ(temp, text::fromWide(buffer, length));
  EXPECT_EQ(temp.back(), u'\\');
}

}  // namespace
}  // namespace orv
