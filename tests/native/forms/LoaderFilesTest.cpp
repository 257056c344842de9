/*
 * Checks the names and bytes of the files that start an older movie, and how local resource
 * addresses become paths. File names are built from a zero-based form id plus one, while the id
 * written into the movie is not shifted.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/LoaderFiles.h"
#include "forms/LocalResourceUrl.h"

namespace orv {
namespace {

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(LoaderFiles, NamesCountFromOne) {
  EXPECT_EQ(loader::loaderFileName(0), u"~swd1.swf");
  EXPECT_EQ(loader::movieFileName(0), u"~swd1.dat");
  EXPECT_EQ(loader::loaderFileName(7), u"~swd8.swf");
  EXPECT_EQ(loader::pathInFolder(u"C:\\t\\wrd1.~lk", u"~swd1.swf"), u"C:\\t\\wrd1.~lk\\~swd1.swf");
}

TEST(LoaderFiles, FormIdReplacesTheFirstPlaceholderOnly) {
  // A zero byte before the marker must not hide it.
  Bytes movie = bytesOf(std::string("FWS\x08\0\0ab!}id}!cd!}id}!", 23));
  // The id is padded to six digits, the length of the marker, so no later byte moves. The length
  // 23 counts the literal's closing zero; without it the string would end at the first zero byte.
  ASSERT_TRUE(loader::insertFormId(movie, 7));
  EXPECT_EQ(std::string(movie.begin(), movie.end()),
            std::string("FWS\x08\0\0ab000007cd!}id}!", 23));

  Bytes first = bytesOf("!}id}!");
  ASSERT_TRUE(loader::insertFormId(first, 0));
  EXPECT_EQ(std::string(first.begin(), first.end()), "000000");
}

TEST(LoaderFiles, NoPlaceholderChangesNothing) {
  Bytes movie = bytesOf("FWS!}id}");
  EXPECT_FALSE(loader::insertFormId(movie, 3));
  EXPECT_EQ(std::string(movie.begin(), movie.end()), "FWS!}id}");
}

// The rest of the address keeps its forward slashes, and a folder already ending in a backslash
// gets no second one.
TEST(LocalResourceUrl, ReservedPrefixMapsToTheCurrentFolder) {
  EXPECT_EQ(resource::localPathFor(u"http://orv/pics/a.png", u"C:\\app"), u"C:\\app\\pics/a.png");
  EXPECT_EQ(resource::localPathFor(u"http://orv/a.png", u"C:\\"), u"C:\\a.png");
  EXPECT_EQ(resource::localPathFor(u"data\\a.png", u"C:\\app"), u"data\\a.png");
  EXPECT_EQ(resource::localPathFor(u"http://example.com/a.png", u"C:\\app"),
            u"http://example.com/a.png");
}

}  // namespace
}  // namespace orv
