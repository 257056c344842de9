// ExternalInterface's helpers read values back from XML nodes, nested ones
// included, and end on a structure that refers to itself.
#include <gtest/gtest.h>

#include "tests/native/builtins/MovieRun.h"

namespace orv::builtins_test {
namespace {

TEST(ExternalInterfaceNodes, ReadNestedValuesBackFromNodes) {
  MovieRun run(
      "var EI = flash.external.ExternalInterface;\n"
      "var x = new XML('<object><property id=\"a\"><number>5</number></property>"
      "<property id=\"b\"><array><property id=\"0\"><string>x &amp; y</string></property></array>"
      "</property></object>');\n"
      "var v = EI._toAS(x.firstChild);\n"
      "trace(v.a + 1); trace(v.b.length + ' ' + v.b[0]);\n"
      "var args = new XML('<arguments><true/><null/><number>-2.5</number></arguments>');\n"
      "var r = EI._argumentsToAS(args.firstChild);\n"
      "trace(r.length + ' ' + r[0] + ' ' + r[1] + ' ' + r[2]);\n"
      "var o = EI._objectToAS(x.firstChild); trace(o.a + ' ' + typeof o.b);\n"
      "var loop = {nodeName: 'object'};\n"
      "loop.childNodes = [{nodeName: 'property', attributes: {id: 'self'}, firstChild: loop}];\n"
      "trace(typeof EI._toAS(loop).self.self);\n",
      freshFolder("ei-nodes"));
  run.frames(1);
  EXPECT_EQ(run.trace(), "6\n1 x & y\n3 true null -2.5\n5 object\nobject");
}

}  // namespace
}  // namespace orv::builtins_test
