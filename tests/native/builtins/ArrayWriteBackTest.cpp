// sort() and splice() put the elements back as if each were written anew:
// the moved elements enumerate last, watchers and inherited setters see
// every write, and elements that cannot be deleted keep their place.
#include <gtest/gtest.h>

#include "tests/native/builtins/MovieRun.h"

namespace orv::builtins_test {
namespace {

struct WriteBackCase {
  const char* name;
  const char* script;
  const char* expected;
};

const char* kListAll =
    "function all(a) { var s = ''; for (var k in a) s += k + '=' + a[k] + ' '; return s + '/' + a.length; }\n";

const WriteBackCase kCases[] = {
    {"PlainArrayEnumeratesMovedElementsLast",
     "var a = [3, 1, 2]; a.x = 'x'; a.sort(); trace(all(a));\n"
     "a.splice(1, 0, 9, 8); trace(all(a));",
     "2=3 1=2 0=1 x=x /3\n4=3 3=2 2=8 1=9 0=1 x=x /5"},
    {"InheritedSetterSeesTheWrite",
     "Array.prototype.addProperty('1', function () { return 'got'; }, function (v) { trace('set ' + v); });\n"
     "var a = [3, 1, 2]; a.sort(); trace(all(a)); delete Array.prototype['1'];",
     "set 2\n1=got 2=3 0=1 /3"},
    {"WatcherSeesEachWrite",
     "var a = [3, 1, 2]; a.watch('0', function (p, o, n) { trace(p + ': ' + o + ' -> ' + n); return n; });\n"
     "a.sort(); trace(all(a));",
     "0: undefined -> 1\n2=3 1=2 0=1 /3"},
    {"UndeletableElementKeepsItsPlace",
     "var a = [3, 1, 2]; ASSetPropFlags(a, '1', 2); a.sort(); trace(all(a));",
     "2=3 0=1 1=2 /3"},
    {"ElementPastTheLengthStays",
     "var a = [3, 1, 2]; a.addProperty('5', function () { return 'five'; }, null); a.sort(); trace(all(a));",
     "2=3 1=2 0=1 5=five /3"},
};

class ArrayWriteBack : public testing::TestWithParam<WriteBackCase> {};

TEST_P(ArrayWriteBack, MatchesElementByElementWrites) {
  // Cases run side by side: each plays from a folder of its own.
  MovieRun run(std::string(kListAll) + GetParam().script,
               freshFolder(std::string("array-write-back-") + GetParam().name));
  run.frames(1);
  EXPECT_EQ(run.trace(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayWriteBack, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriteBackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orv::builtins_test
