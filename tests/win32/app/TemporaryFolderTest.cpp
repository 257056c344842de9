#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFolder, NameMixesTimeProcessAndThread) {
  // High half: time XOR process id; low half: thread id XOR process id.
  EXPECT_EQ(temporaryFolderName(0x12345678, 0x0108, 0x010C), u"wrd12340004.~lk");
  EXPECT_EQ(temporaryFolderName(0xFFFF0000, 0xFFFF0001, 0x00000001), u"wrd0.~lk");
}

TEST(TemporaryFolder, ATakenNameMovesOnAndRemovalTakesEverything) {
  // Another run's folder of the name this run makes first.
  const fs::path taken =
      fs::temp_directory_path() /
      fs::path(temporaryFolderName(timeGetTime(), GetCurrentProcessId(), GetCurrentThreadId()));
  const bool madeTaken = fs::create_directory(taken);

  const std::u16string made = createTemporaryFolder();
  ASSERT_FALSE(made.empty());
  const fs::path folder(made);
  EXPECT_NE(folder.filename(), taken.filename());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_directory(taken));  // the other run's folder is left alone

  std::ofstream(folder / "~swd0.swf") << "movie";
  fs::create_directory(folder / "inner");
  std::ofstream(folder / "inner" / "file") << "x";
  removeTemporaryFolder(made);
  EXPECT_FALSE(fs::exists(folder));
  std::error_code ignored;
  if (madeTaken) fs::remove(taken, ignored);
}

}  // namespace
}  // namespace orv
