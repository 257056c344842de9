// The file a shared object name and local path lead to: always a relative
// path inside the host's folder, or none.
#include <gtest/gtest.h>

#include "player/avm1/SharedObjectPath.h"
#include "util/text/Utf8.h"

namespace avm1 {
namespace {

struct PathCase {
  const char16_t* url;
  const char16_t* name;
  const char16_t* localPath;  // nullptr: not given
  const char* file;           // nullptr: refused
};

const PathCase kCases[] = {
    {u"file:///C|/games/movie.swf", u"prefs", nullptr, "localhost/C/games/movie.swf/prefs.sol"},
    {u"file:///home/a/movie.swf", u"prefs", nullptr, "localhost/home/a/movie.swf/prefs.sol"},
    {u"file:///home/a/movie.swf", u"game/slot1", u"/", "localhost/game/slot1.sol"},
    {u"file:///home/a/movie.swf", u"prefs", u"/home", "localhost/home/prefs.sol"},
    {u"http://example.org/x/m.swf?v=2", u"prefs", nullptr, "example.org/x/m.swf/prefs.sol"},
    // The player's refused characters, and empty names.
    {u"file:///a/movie.swf", u"", nullptr, nullptr},
    {u"file:///a/movie.swf", u"my prefs", nullptr, nullptr},
    {u"file:///a/movie.swf", u"a:b", nullptr, nullptr},
    {u"file:///a/movie.swf", u"a\\b", nullptr, nullptr},
    {u"file:///a/movie.swf", u"what?", nullptr, nullptr},
    // Names and local paths that would leave the folder.
    {u"file:///a/movie.swf", u"../../escape", u"/", nullptr},
    {u"file:///a/movie.swf", u"x/./y", u"/", nullptr},
    {u"file:///a/movie.swf", u"/abs", u"/", nullptr},
    {u"file:///a/movie.swf", u"x//y", u"/", nullptr},
    {u"file:///a/movie.swf", u"prefs", u"/a/..", nullptr},
    {u"file:///a/movie.swf", u"prefs", u"C:/a", nullptr},
    {u"file:///a/movie.swf", u"prefs", u"../a", nullptr},
    // A local path must lead the movie's own.
    {u"file:///a/movie.swf", u"prefs", u"/b", nullptr},
    {u"file:///a/movie.swf", u"prefs", u"/a/movie.swf/deeper", nullptr},
    // A movie URL with parts no file name can hold.
    {u"file:///a/../movie.swf", u"prefs", nullptr, nullptr},
};

TEST(SharedObjectPath, StaysInsideTheFolder) {
  for (const PathCase& c : kCases) {
    std::optional<std::u16string_view> localPath;
    if (c.localPath) localPath = c.localPath;
    auto file = sharedObjectFile(c.url, c.name, localPath);
    const std::string label = orv::text::utf16ToUtf8(c.url) + " " + orv::text::utf16ToUtf8(c.name);
    if (!c.file) {
      EXPECT_FALSE(file) << label << " gave " << orv::text::utf16ToUtf8(*file);
    } else {
      ASSERT_TRUE(file) << label;
      EXPECT_EQ(orv::text::utf16ToUtf8(*file), c.file) << label;
    }
  }
}

}  // namespace
}  // namespace avm1
