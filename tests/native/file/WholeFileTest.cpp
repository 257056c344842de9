/*
 * Checks that whole files are written and read back byte for byte, and that a read replaces what
 * its vector held, leaving it empty on failure. The tests share one scratch folder and remove the
 * files they create there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "util/file/WholeFile.h"

namespace orv::file {
namespace {

std::filesystem::path scratchFolder() {
  auto folder = std::filesystem::temp_directory_path() / "orv-whole-file-test";
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(WholeFile, WritesAndReadsBackThroughANonAsciiPath) {
  const auto path = scratchFolder() / std::filesystem::path(u"d\u00E9j\u00E0 \u4E2D.bin");
  // Includes 0, 10 and 13, which text-mode or string handling would alter or stop at.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF, 0x80, 10, 13};
  ASSERT_TRUE(writeWholeFile(path.u16string(), bytes));
  EXPECT_TRUE(std::filesystem::exists(path));
  // Old contents, to show that reading replaces instead of appending.
  std::vector<std::uint8_t> back = {9, 9};
  ASSERT_TRUE(readWholeFile(path.u16string(), back));
  EXPECT_EQ(back, bytes);
  // Writing again truncates.
  ASSERT_TRUE(writeWholeFile(path.u16string(), bytes.data(), 2));
  ASSERT_TRUE(readWholeFile(path.u16string(), back));
  EXPECT_EQ(back.size(), 2u);
  std::filesystem::remove(path);
}

TEST(WholeFile, EmptyFileSucceedsAndMissingFileFails) {
  const auto empty = scratchFolder() / "empty.bin";
  ASSERT_TRUE(writeWholeFile(empty.u16string(), nullptr, 0));
  std::vector<std::uint8_t> contents = {1};
  EXPECT_TRUE(readWholeFile(empty.u16string(), contents));
  EXPECT_TRUE(contents.empty());
  std::filesystem::remove(empty);

  contents = {1};
  EXPECT_FALSE(readWholeFile((scratchFolder() / "missing.bin").u16string(), contents));
  EXPECT_TRUE(contents.empty());
  // Writing does not create a missing parent folder; it fails.
  EXPECT_FALSE(writeWholeFile((scratchFolder() / "no-such-folder" / "x.bin").u16string(), contents));
}

}  // namespace
}  // namespace orv::file
