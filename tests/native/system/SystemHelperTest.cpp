/*
 * Exercises the process-wide SystemHelper with a replaceable message box responder, real files and
 * text conversions. The file cases build their tree in a ScratchFolder, pass its paths as UTF-16
 * text and then look at the disk or the returned names. The helper is one shared instance and the
 * current folder belongs to the whole process, so cases that change either put it back before they
 * end.
 */
#include "util/system/SystemHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/native/system/ScratchFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Every case removes the responder again, so no other test meets it.
class MessageBoxResponder : public ::testing::Test {
 protected:
  // The helper outlives the test while the installed lambda refers to the test's locals, so
  // leaving it in place would let a later message box call use dead references.
  void TearDown() override { SystemHelper::instance().setMessageBoxResponder(nullptr); }
};

TEST_F(MessageBoxResponder, ReceivesTextCaptionAndTypeAndItsAnswerPassesThrough) {
  std::vector<std::tuple<std::u16string, std::u16string, std::uint32_t>> seen;
  int answer = box::kRetry;
  // Capturing by reference lets the later change of answer take effect without installing the
  // responder again.
  SystemHelper::instance().setMessageBoxResponder(
      [&](const std::u16string& text, const std::u16string& caption, std::uint32_t type) {
        seen.emplace_back(text, caption, type);
        return answer;
      });

  EXPECT_EQ(SystemHelper::instance().messageBox(u"Disk full", u"RUNTIME ERROR", 0x108), box::kRetry);
  answer = box::kIgnore | box::kOther;
  EXPECT_EQ(SystemHelper::instance().messageBox(u"Caf\u00E9 \u20AC", u"", 0x2001), answer);

  EXPECT_THAT(seen, ElementsAre(std::tuple(u"Disk full", u"RUNTIME ERROR", 0x108u),
                                std::tuple(u"Caf\u00E9 \u20AC", u"", 0x2001u)));
}

#ifndef _WIN32
TEST_F(MessageBoxResponder, WithoutResponderTheNativeBoxAnswersOk) {
  EXPECT_EQ(SystemHelper::instance().messageBox(u"text", u"caption", 0x204), box::kOk);
}
#endif

std::u16string searchPattern(const fs::path& folder, const std::string& wildcard) {
  return (folder / wildcard).u16string();
}

TEST(ListFiles, AppendsMatchingFilesButNoFolders) {
  testing::ScratchFolder scratch;
  scratch.addFile("one.ovd");
  scratch.addFile("two.ovd");
  scratch.addFile("notes.txt");
  // This folder and the file below sub both fit the name pattern, yet neither may be listed:
  // folders are skipped and the search stays on one level.
  scratch.addFolder("folder.ovd");
  scratch.addFile("sub/three.ovd");

  // The entry already present must stay in front of the two matches. Those are compared in any
  // order because folder iteration promises none.
  std::vector<std::u16string> names{u"kept"};
  EXPECT_TRUE(SystemHelper::instance().listFiles(searchPattern(scratch.path(), "*.ovd"), names));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), u"kept");
  EXPECT_THAT(std::vector<std::u16string>(names.begin() + 1, names.end()),
              UnorderedElementsAre(u"one.ovd", u"two.ovd"));
}

TEST(ListFiles, ReportsWhetherAnythingMatchedEvenWhenOnlyFoldersDid) {
  testing::ScratchFolder scratch;
  scratch.addFile("only.txt");
  scratch.addFolder("plugins.ovd");
  std::vector<std::u16string> names;

  EXPECT_FALSE(SystemHelper::instance().listFiles(searchPattern(scratch.path(), "*.swf"), names));
  EXPECT_FALSE(
      SystemHelper::instance().listFiles(searchPattern(scratch.path() / "missing", "*"), names));
  // A matching folder makes the answer true though it adds no name, so true doesn't mean that
  // names has grown.
  EXPECT_TRUE(SystemHelper::instance().listFiles(searchPattern(scratch.path(), "*.ovd"), names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(SystemHelper::instance().listFiles(searchPattern(scratch.path(), "only.txt"), names));
  EXPECT_THAT(names, ElementsAre(u"only.txt"));
}

TEST(DeleteTree, RemovesANestedFolderAndASingleFile) {
  testing::ScratchFolder scratch;
  scratch.addFile("tree/a.bin");
  scratch.addFile("tree/inner/b.bin");
  scratch.addFile("tree/inner/deeper/c.bin");
  scratch.addFolder("tree/empty");
  fs::path single = scratch.addFile("single.txt");
  fs::path neighbour = scratch.addFile("neighbour.txt");

  SystemHelper::instance().deleteTree((scratch.path() / "tree").u16string());
  SystemHelper::instance().deleteTree(single.u16string());
  SystemHelper::instance().deleteTree((scratch.path() / "never-existed").u16string());

  EXPECT_FALSE(fs::exists(scratch.path() / "tree"));
  EXPECT_FALSE(fs::exists(single));
  EXPECT_TRUE(fs::exists(neighbour));
}

TEST(DeleteTree, TakesAPathRelativeToTheCurrentFolder) {
  testing::ScratchFolder scratch;
  scratch.addFile("relative/inner/file.txt");
  fs::path previous = fs::current_path();
  fs::current_path(scratch.path());
  SystemHelper::instance().deleteTree(u"relative");
  // An empty path has to delete nothing. Were it resolved to the current folder, the scratch
  // folder itself would vanish, which the last expectation would notice.
  SystemHelper::instance().deleteTree(u"");
  // Restored before ScratchFolder's destructor runs, since some systems refuse to remove a folder
  // that is still the current one.
  fs::current_path(previous);

  EXPECT_FALSE(fs::exists(scratch.path() / "relative"));
  EXPECT_TRUE(fs::exists(scratch.path()));
}

TEST(TextConversion, MapsUnitsAndBytesOneToOne) {
  SystemHelper& helper = SystemHelper::instance();
  // The length 4 keeps the zero byte and the A behind it in the input: H, E9, 00, 41. The result
  // ends before the zero.
  EXPECT_EQ(helper.toWideText(std::string("H\xE9\0A", 4)), u"H\u00E9");
  EXPECT_EQ(helper.toWideText("\xFF\x80"), u"\u00FF\u0080");
  EXPECT_EQ(helper.toByteText(u"H\u00E9\u00FF"), std::optional<std::string>("H\xE9\xFF"));
  // Units up to 0xFF fit one byte; 0x100 is the first that doesn't and gives nullopt, whereas
  // empty text gives a present, empty string.
  EXPECT_EQ(helper.toByteText(u"\u0100"), std::nullopt);
  EXPECT_EQ(helper.toByteText(u""), std::optional<std::string>(""));
}

TEST(Paths, CurrentAndTemporaryFoldersExist) {
  SystemHelper& helper = SystemHelper::instance();
  EXPECT_EQ(fs::path(helper.currentDirectory()), fs::current_path());
  std::u16string temp = helper.tempPath();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), kPathSeparator);
  EXPECT_EQ(kPathSeparator, static_cast<char16_t>(fs::path::preferred_separator));
  EXPECT_TRUE(fs::is_directory(fs::path(temp)));
}

}  // namespace
}  // namespace orv
