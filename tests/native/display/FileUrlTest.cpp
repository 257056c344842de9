// File URLs in the forms movies build from their own _url.
#include <gtest/gtest.h>

#include "player/display/FileUrl.h"

namespace orv::display {
namespace {

// One URL with the path expected in each style. The style is an argument, so both results are
// checked whatever system runs the test.
struct UrlCase {
  std::u16string url;
  std::u16string windowsPath;
  std::u16string posixPath;
};

TEST(FileUrl, EveryFormAMovieBuildsNamesTheSameFile) {
  // The Windows style turns 'C|' into 'C:' and uses backslashes; the Posix style keeps the bar and
  // uses slashes. Escapes decode as UTF-8, so %C3%BC becomes one letter. A plain '?' starts a
  // query and is cut off, while %3F gives a question mark in the name. '%2G' is no valid escape
  // and stays as written.
  const UrlCase cases[] = {
      {u"file:///C|/dir/movie.swf", u"C:\\dir\\movie.swf", u"/C|/dir/movie.swf"},
      {u"file:///C:/dir/movie.swf", u"C:\\dir\\movie.swf", u"/C:/dir/movie.swf"},
      {u"file://C:/dir/movie.swf", u"C:\\dir\\movie.swf", u"/C:/dir/movie.swf"},
      {u"file:/C|\\dir\\movie.swf", u"C:\\dir\\movie.swf", u"/C|/dir/movie.swf"},
      {u"FILE:///c|/my%20dir/f%C3%BCr.swf", u"c:\\my dir\\f\u00fcr.swf", u"/c|/my dir/f\u00fcr.swf"},
      {u"file:///home/user/movie.swf", u"\\home\\user\\movie.swf", u"/home/user/movie.swf"},
      {u"file:/home/user/movie.swf?x=1", u"\\home\\user\\movie.swf", u"/home/user/movie.swf"},
      {u"file:///odd%2Gname%3F.swf", u"\\odd%2Gname?.swf", u"/odd%2Gname?.swf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileUrlToPath(c.url, PathStyle::Windows), c.windowsPath);
    EXPECT_EQ(fileUrlToPath(c.url, PathStyle::Posix), c.posixPath);
  }
  EXPECT_FALSE(fileUrlToPath(u"http://host/movie.swf"));
}

TEST(FileUrl, MoviesSeeTheirUrlAsThePlayerWroteIt) {
  EXPECT_EQ(pathToFileUrl(u"C:\\dir\\movie.swf", PathStyle::Windows), u"file:///C|/dir/movie.swf");
  // The percent sign itself must be escaped, or a name such as '100%25' could not be told from
  // '100%' when read back.
  EXPECT_EQ(pathToFileUrl(u"C:\\my dir\\100%.swf", PathStyle::Windows),
            u"file:///C|/my%20dir/100%25.swf");
  EXPECT_EQ(pathToFileUrl(u"/home/user/movie.swf", PathStyle::Posix), u"file:///home/user/movie.swf");
  // Written and read back, a path comes out as it went in.
  for (const std::u16string path : {u"C:\\a b\\c#d.swf", u"D:\\x\\y%z.swf"})
    EXPECT_EQ(fileUrlToPath(pathToFileUrl(path, PathStyle::Windows), PathStyle::Windows), path);
  // The question mark has to be written as an escape; left plain, reading back would cut the name
  // there as a query.
  EXPECT_EQ(fileUrlToPath(pathToFileUrl(u"/a b/c?.swf", PathStyle::Posix), PathStyle::Posix),
            u"/a b/c?.swf");
}

TEST(FileUrl, RelativeUrlsResolveAgainstTheBase) {
  const std::u16string base = u"file:///C|/dir/movie.swf";
  // The last part of the base is replaced by the relative URL. A leading slash goes back to the
  // root but keeps the drive, or the host for http.
  EXPECT_EQ(resolveUrl(base, u"other.swf", PathStyle::Windows), u"file:///C|/dir/other.swf");
  EXPECT_EQ(resolveUrl(base, u"sub/x.swf", PathStyle::Windows), u"file:///C|/dir/sub/x.swf");
  EXPECT_EQ(resolveUrl(base, u"/top.swf", PathStyle::Windows), u"file:///C|/top.swf");
  EXPECT_EQ(resolveUrl(base, u"http://host/a.swf", PathStyle::Windows), u"http://host/a.swf");
  // A path with a drive letter is absolute even though it is no URL, so the base is ignored and
  // the path is rewritten as a file URL.
  EXPECT_EQ(resolveUrl(base, u"D:\\x.swf", PathStyle::Windows), u"file:///D|/x.swf");
  // The base's query is dropped before its last part is replaced.
  EXPECT_EQ(resolveUrl(u"http://host/app/main.swf?v=2", u"part.swf", PathStyle::Posix),
            u"http://host/app/part.swf");
  EXPECT_EQ(resolveUrl(u"http://host/app/main.swf", u"/root.swf", PathStyle::Posix),
            u"http://host/root.swf");
  EXPECT_EQ(resolveUrl(u"", u"/abs/x.swf", PathStyle::Posix), u"file:///abs/x.swf");
}

}  // namespace
}  // namespace orv::display
