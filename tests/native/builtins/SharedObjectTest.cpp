// SharedObject through a real player: what one run flushes the next run
// reads, and without a folder nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/native/builtins/MovieRun.h"
#include "util/text/Utf8.h"

namespace orv::builtins_test {
namespace {

// Counts regular files at any depth. The folders a store creates for the host and the movie path
// are walked but add nothing, so the result is the number of stored objects. The folder must
// exist, because the iterator's constructor throws otherwise.
int filesIn(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    count += entry.is_regular_file() ? 1 : 0;
  return count;
}

TEST(SharedObject, DataSurvivesBetweenRuns) {
  const std::string movies = freshFolder("so-movies");
  const std::string store = freshFolder("so-store");
  {
    // The script stores one value of each awkward kind: non-ASCII text, null, undefined, NaN, an
    // infinity, a nested array, a date, an object that refers to itself and a function. The inner
    // scope destroys this player before the store is examined, so the second run can get the data
    // from disk alone.
    MovieRun first(
        "var so = SharedObject.getLocal('prefs');\n"
        "trace(so.getSize());\n"
        "so.data.score = 12.5; so.data.name = 'Ann \xC3\xA9'; so.data.on = true;\n"
        "so.data.none = null; so.data.gone = undefined; so.data.odd = NaN;\n"
        "so.data.list = [1, 'two', [3]]; so.data.when = new Date(86400000);\n"
        "so.data.nested = {deep: {x: -Infinity}}; so.data.nested.self = so.data.nested;\n"
        "so.data.fn = function () {};\n"
        "trace(SharedObject.getLocal('prefs') == so);\n"
        "trace(so.getSize() > 0);\n"
        "trace(so.flush());\n",
        movies, store);
    first.frames(1);
    EXPECT_EQ(first.trace(), "0\ntrue\ntrue\ntrue");
  }
  // The script called getLocal('prefs') twice and got the same object both times, so one file is
  // expected and not two.
  EXPECT_EQ(filesIn(store), 1);
  // Both runs use the same movies folder because a name without a path is stored under the movie's
  // own URL. A different folder would lead to a different file.
  MovieRun second(
      "var d = SharedObject.getLocal('prefs').data;\n"
      "trace(d.score + ' ' + d.name + ' ' + d.on + ' ' + d.none + ' ' + isNaN(d.odd));\n"
      "var has = false; for (var k in d) if (k == 'gone') has = true;\n"
      "trace(has + ' ' + typeof d.gone + ' ' + typeof d.fn);\n"
      "trace(d.list.length + ' ' + d.list[1] + ' ' + d.list[2][0] + ' ' + (d.list instanceof Array));\n"
      "trace(d.when.getTime() + ' ' + (d.when instanceof Date) + ' ' + d.nested.deep.x);\n"
      "trace(typeof d.nested.self);\n",
      movies, store);
  second.frames(1);
  // An undefined member keeps its key, so the for-in loop still finds 'gone'. The function and the
  // reference back to the enclosing object both read as undefined, while the rest of 'nested'
  // survives around the dropped cycle.
  EXPECT_EQ(second.trace(),
            "12.5 Ann \xC3\xA9 true null true\n"
            "true undefined undefined\n"
            "3 two 3 true\n"
            "86400000 true -Infinity\n"
            "undefined");
}

TEST(SharedObject, ClearRemovesTheFileAndUnflushedDataIsWrittenAtTheEnd) {
  const std::string movies = freshFolder("so-clear-movies");
  const std::string store = freshFolder("so-clear-store");
  {
    // Object 'a' is flushed and then cleared, which must undo the write. Object 'b' is never
    // flushed, so its data reaches the disk only if the player saves it by the time this scope
    // closes.
    MovieRun run("var a = SharedObject.getLocal('a'); a.data.v = 1; a.flush(); a.clear();\n"
                 "trace(a.getSize());\n"
                 "SharedObject.getLocal('b', '/').data.kept = 'yes';\n",
                 movies, store);
    run.frames(1);
    EXPECT_EQ(run.trace(), "0");
  }
  // The single file left belongs to 'b'; had clear() left the file of 'a' behind, the count would
  // be 2.
  EXPECT_EQ(filesIn(store), 1);
  MovieRun again("trace(SharedObject.getLocal('a').data.v + ' ' + SharedObject.getLocal('b', '/').data.kept);",
                 movies, store);
  again.frames(1);
  EXPECT_EQ(again.trace(), "undefined yes");
}

TEST(SharedObject, RefusedNamesGiveNullAndNoFolderMeansFlushFails) {
  const std::string movies = freshFolder("so-none-movies");
  // No store folder is passed here. The four refused requests are a name with a space, a name that
  // climbs out with '..', a path that is not part of the movie's URL, and no name at all.
  MovieRun run(
      "trace(SharedObject.getLocal('a b') + ' ' + SharedObject.getLocal('../x', '/') + ' ' +\n"
      "      SharedObject.getLocal('x', '/elsewhere') + ' ' + SharedObject.getLocal());\n"
      "var so = SharedObject.getLocal('prefs');\n"
      "so.onStatus = function (info) { trace(info.level + ' ' + info.code); };\n"
      "so.data.v = 1;\n"
      "trace(so.flush() + ' ' + so.data.v);\n",
      movies);
  run.frames(1);
  // The status line comes before 'false 1', so onStatus runs inside flush(), before it returns.
  // The data stays readable in memory after the failed write.
  EXPECT_EQ(run.trace(), "null null null null\nerror SharedObject.Flush.Failed\nfalse 1");
  EXPECT_EQ(filesIn(movies), 1);  // the movie alone
}

TEST(SharedObject, AFileThatIsNotOursStartsEmpty) {
  const std::string movies = freshFolder("so-bad-movies");
  const std::string store = freshFolder("so-bad-store");
  // Three kinds of bad content: text that is not JSON, valid JSON with a foreign format name, and
  // deeply nested arrays that are never closed.
  for (const char* text : {"not json", "{\"format\":\"other\",\"version\":1,\"data\":{}}",
                           "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
    // Each pass begins with an empty store, so nothing written during the previous pass can affect
    // this one.
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    MovieRun run("trace(typeof SharedObject.getLocal('prefs', '/').data.v);", movies, store);
    const std::string contents = text;
    // With the path '/', the movie's own path is left out and the file sits directly under the
    // host folder.
    const auto target = std::filesystem::path(store) / "localhost" / "prefs.sol";
    std::filesystem::create_directories(target.parent_path());
    FILE* out = std::fopen(target.string().c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), out);
    std::fclose(out);
    // The file has to be in place before this frame, since the frame runs the script that calls
    // getLocal.
    run.frames(1);
    EXPECT_EQ(run.trace(), "undefined") << text;
  }
}

TEST(SharedObject, AFixedMovieUrlJoinsMoviesFromChangingPlaces) {
  const std::string store = freshFolder("so-fixed-store");
  for (const char* run : {"first", "second"}) {
    MovieRun movie("var so = SharedObject.getLocal('prefs');\n"
                   "trace(so.data.from); so.data.from = '" + std::string(run) + "'; so.flush();\n",
                   freshFolder(std::string("so-fixed-") + run), "");
    // The two movies lie in different folders, so their real URLs differ. Giving both the same URL
    // makes them share one object. This must come before the first frame, when the script asks for
    // it.
    movie.player->setSharedObjectFolder(text::utf8ToUtf16(store), u"file:///movie.swf");
    movie.frames(1);
    // The std::string operand makes this compare the text and not two pointers. The first run
    // finds nothing stored, and the second reads what the first wrote.
    EXPECT_EQ(movie.trace(), run == std::string("first") ? "undefined" : "first");
  }
  // The location is built from the host, the path of the fixed URL and the object's name.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(store) / "localhost" / "movie.swf" / "prefs.sol"));
}

}  // namespace
}  // namespace orv::builtins_test
