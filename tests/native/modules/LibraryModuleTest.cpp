/*
 * Tests how the library module copies a project's embedded files to disk or into a movie variable.
 * The embedded files live in a map on the recording application, which tests may change between
 * calls because the module reads it anew for each command. Commands go through the registry, and
 * the results are read back from a scratch folder or from the encoded reply. A separate table
 * checks the rule that decides whether an embedded name would lead out of the target folder.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "modules/library/EmbeddedFileWriter.h"
#include "modules/library/LibraryModule.h"
#include "tests/native/modules/ModuleFixture.h"
#include "tests/native/system/ScratchFolder.h"
#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using namespace orv::testing;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Opens in binary mode so that Windows does not turn CR LF into LF. A file that can't be opened
// gives an empty result, the same as an empty file.
Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string pathText(const fs::path& path) { return path.u16string(); }

class Library : public ModuleFixture {
 protected:
  Library() {
    use(module);
    // The zero, the 0xFF and the CR LF pair would reveal a copy that stops at a zero, decodes text
    // or translates line ends.
    app.embeddedFiles[u"a.txt"] = Bytes{'a', 0x00, 0xFF, '\r', '\n', 'z'};
    app.embeddedFiles[u"b.bin"] = bytesOf("second");
  }

  // The names of the files in a folder, sorted.
  static std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // Folders are skipped, and names get forward slashes on every platform so the expected lists
      // can be written once. Directory iteration has no fixed order, hence the sort that follows.
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  LibraryModule module{app};
  ScratchFolder scratch;
};

TEST_F(Library, ExtractToFileWritesTheBytesAsPackagedAndOverwrites) {
  const fs::path target = scratch.path() / "out.txt";
  call(u"orv.Application.Library.extractToFile", {u"a.txt", pathText(target)});
  EXPECT_EQ(readBytes(target), app.embeddedFiles[u"a.txt"]);

  // The new content is shorter, three bytes over six, so leftovers would show if the old file were
  // not truncated.
  app.embeddedFiles[u"a.txt"] = bytesOf("new");
  call(u"orv.Application.Library.extractToFile", {u"a.txt", pathText(target)});
  EXPECT_EQ(readBytes(target), bytesOf("new"));

  // Missing folder, missing file, one argument: nothing is written.
  call(u"orv.Application.Library.extractToFile",
       {u"a.txt", pathText(scratch.path() / "missing" / "x")});
  // The target already exists here, so this also shows that an unknown embedded name leaves the
  // old content in place instead of emptying the file.
  call(u"orv.Application.Library.extractToFile", {u"none.txt", pathText(target)});
  call(u"orv.Application.Library.extractToFile", {u"b.bin"});
  EXPECT_EQ(readBytes(target), bytesOf("new"));
  EXPECT_EQ(filesIn(scratch.path()), std::vector<std::string>{"out.txt"});
}

TEST_F(Library, ExtractAllWritesTheSameWithOrWithoutATrailingSeparator) {
  const fs::path plain = scratch.addFolder("plain");
  const fs::path trailing = scratch.addFolder("trailing");
  call(u"orv.Application.Library.extractAllToDir", {pathText(plain)});
  call(u"orv.Application.Library.extractAllToDir",
       {pathText(trailing) + kPathSeparator});
  const std::vector<std::string> expected{"a.txt", "b.bin"};
  EXPECT_EQ(filesIn(plain), expected);
  EXPECT_EQ(filesIn(trailing), expected);
  EXPECT_EQ(readBytes(trailing / "b.bin"), bytesOf("second"));

  call(u"orv.Application.Library.extractAllToDir", {u""});
  call(u"orv.Application.Library.extractAllToDir");
}

// The target lies two levels down, so a name that climbs out of it would still land inside the
// scratch folder, where the listing would find it. For example, sub/../../climbed2.txt would end
// up in inner. The file in nofolder is not written either, because that subfolder does not exist,
// while sub was made beforehand.
TEST_F(Library, EmbeddedNamesThatLeaveTheFolderAreNotWritten) {
  const fs::path target = scratch.addFolder("inner/target");
  scratch.addFolder("inner/target/sub");
  app.embeddedFiles.clear();
  app.embeddedFiles[u"../climbed.txt"] = bytesOf("x");
  app.embeddedFiles[u"sub/../../climbed2.txt"] = bytesOf("x");
  app.embeddedFiles[u"sub\\..\\..\\climbed3.txt"] = bytesOf("x");
  app.embeddedFiles[pathText(scratch.path() / "absolute.txt")] = bytesOf("x");
  app.embeddedFiles[u"sub/kept.txt"] = bytesOf("kept");
  app.embeddedFiles[u"a..b.txt"] = bytesOf("dots");
  app.embeddedFiles[u"nofolder/lost.txt"] = bytesOf("x");
  call(u"orv.Application.Library.extractAllToDir", {pathText(target)});
  EXPECT_EQ(filesIn(scratch.path()),
            (std::vector<std::string>{"inner/target/a..b.txt", "inner/target/sub/kept.txt"}));

  struct Case {
    std::u16string name;
    bool leaves;
  };
  // A part that is exactly two dots counts as leaving, even in a/.. where the path only returns to
  // its start. So do a leading slash or backslash and a drive letter, with or without a slash
  // after it. Dots within a longer part, as in a.. or three dots, are ordinary names.
  const Case cases[] = {{u"..", true},          {u"a/..", true},        {u"..\\a", true},
                        {u"\\share\\x", true},  {u"/etc/x", true},      {u"C:\\x", true},
                        {u"c:x", true},         {u"a..", false},        {u"...", false},
                        {u"a/b/c.txt", false},  {u".hidden", false},    {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(library::leavesFolder(c.name), c.leaves) << u8(c.name);
}

TEST_F(Library, ExecPathMethodsWriteIntoTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is put back before the check and
  // before the scratch folder goes away.
  const fs::path before = fs::current_path();
  const fs::path moved = scratch.addFolder("cwd");
  fs::current_path(moved);
  call(u"orv.Application.Library.extractAllToExecPath");
  call(u"orv.Application.Library.extractToExecPath", {u"b.bin", u"copy.bin"});
  // An empty or absent target name adds no file, so the listing holds the two files from
  // extractAllToExecPath and copy.bin.
  call(u"orv.Application.Library.extractToExecPath", {u"b.bin", u""});
  call(u"orv.Application.Library.extractToExecPath", {u"b.bin"});
  fs::current_path(before);
  EXPECT_EQ(filesIn(moved), (std::vector<std::string>{"a.txt", "b.bin", "copy.bin"}));
}

TEST_F(Library, ExtractToVarGivesOneCharacterPerByteUpToAZero) {
  app.embeddedFiles[u"notes.txt"] = bytesOf("Hi");
  app.embeddedFiles[u"zero.bin"] = Bytes{0x41, 0x00, 0x42};
  app.embeddedFiles[u"latin.txt"] = Bytes{0xE9};
  // These two bytes are one character in UTF-8, but the reply must hold two, U+00C3 and U+00A9,
  // because bytes are not decoded.
  app.embeddedFiles[u"utf8.txt"] = Bytes{0xC3, 0xA9};
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar", {u"notes.txt"}), "&quot;Hi&quot;");
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar", {u"zero.bin"}), "&quot;A&quot;");
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar", {u"latin.txt"}), "&quot;\u00E9&quot;");
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar", {u"utf8.txt"}),
            "&quot;\u00C3\u00A9&quot;");
  // An unknown file gives a quoted empty string, whereas a call with no argument gives no reply
  // text at all.
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar", {u"missing"}), "&quot;&quot;");
  EXPECT_EQ(call(u"orv.Application.Library.extractToVar"), "");
}

}  // namespace
}  // namespace orv
