// LoadVars and XML loading local files: the text arrives on a later frame,
// through onData and then onLoad(success).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/native/builtins/MovieRun.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::builtins_test {
namespace {

// An ASSERT macro needs a function returning void, and a failure returns from this helper alone.
// The calling test carries on and then fails at its own checks.
void writeText(const std::string& folder, const std::string& name, const std::string& text) {
  const auto path = std::filesystem::path(folder) / name;
  ASSERT_TRUE(file::writeWholeFile(text::utf8ToUtf16(path.string()), text.data(), text.size()));
}

TEST(UrlLoading, LoadVarsDecodesOnALaterFrame) {
  const std::string folder = freshFolder("loadvars");
  writeText(folder, "vars.txt", "a=1&name=two%20words&u=%C3%A9");
  MovieRun run(
      "var lv = new LoadVars();\n"
      "lv.onLoad = function (ok) {\n"
      "  trace('loaded ' + ok + ' ' + this.loaded + ' ' + this.a + ' ' + this.name + ' ' + this.u);\n"
      "  trace(this.getBytesLoaded() + ' of ' + this.getBytesTotal());\n"
      "};\n"
      "trace(lv.load('vars.txt') + ' ' + lv.loaded + ' ' + lv.getBytesLoaded() + ' ' + lv.a);\n"
      "var missing = new LoadVars();\n"
      "missing.onLoad = function (ok) { trace('missing ' + ok + ' ' + this.loaded); };\n"
      "missing.load('nothing-here.txt');\n"
      "var target = new LoadVars();\n"
      "target.onLoad = function (ok) { trace('target ' + ok + ' ' + this.a); };\n"
      "new LoadVars().sendAndLoad('vars.txt', target, 'POST');\n"
      "trace(new LoadVars().load());\n",
      folder);
  // The first frame runs the script. load() reports that the request was accepted, yet no bytes or
  // variables are there; load() without a URL returns false.
  run.frames(1);
  EXPECT_EQ(run.trace(), "true false 0 undefined\nfalse");
  // trace() returns all lines so far, so the first two appear again. The 29 bytes are the length
  // of the escaped text, not of the decoded values. A missing file still calls onLoad, with false,
  // and sendAndLoad fills the target object rather than the sender.
  run.frames(1);
  EXPECT_EQ(run.trace(),
            "true false 0 undefined\nfalse\n"
            "loaded true true 1 two words \xC3\xA9\n29 of 29\n"
            "missing false false\n"
            "target true 1");
}

TEST(UrlLoading, OnDataSeesTheRawText) {
  const std::string folder = freshFolder("ondata");
  writeText(folder, "vars.txt", "a=1");
  MovieRun run(
      "var lv = new LoadVars();\n"
      "lv.onData = function (src) { trace('raw ' + src + ' ' + this.a); };\n"
      "lv.onLoad = function () { trace('not called'); };\n"
      "lv.load('vars.txt');\n",
      folder);
  run.frames(2);
  EXPECT_EQ(run.trace(), "raw a=1 undefined");
}

TEST(UrlLoading, XmlLoadParsesTheFile) {
  const std::string folder = freshFolder("xml");
  // The text starts with a UTF-8 byte order mark, which must not disturb the parser. The space
  // between the items would be a third child node if ignoreWhite were off, so the expected count
  // is 2.
  writeText(folder, "doc.xml", "\xEF\xBB\xBF<root><item id=\"1\">first</item> <item/></root>");
  MovieRun run(
      "var doc = new XML(); doc.ignoreWhite = true;\n"
      "doc.onLoad = function (ok) {\n"
      "  trace(ok + ' ' + this.loaded + ' ' + this.status + ' ' + this.firstChild.childNodes.length);\n"
      "  trace(this.firstChild.firstChild.attributes.id + ' ' + this.firstChild.firstChild.firstChild.nodeValue);\n"
      "};\n"
      "doc.load('doc.xml');\n"
      "var bad = new XML();\n"
      "bad.onLoad = function (ok) { trace('bad ' + ok); };\n"
      "bad.load('none.xml');\n",
      folder);
  run.frames(2);
  EXPECT_EQ(run.trace(), "true true 0 2\n1 first\nbad false");
}

}  // namespace
}  // namespace orv::builtins_test
