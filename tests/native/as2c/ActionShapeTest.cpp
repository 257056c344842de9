// What the generated actions must have, where it matters for size and
// speed: strings pooled once, locals in registers unless an inner function
// reads them, only the registers a function uses preloaded.

#include <gtest/gtest.h>

#include <algorithm>

#include "player/swf/ActionCodes.h"
#include "tests/native/as2c/CompilerFixture.h"

namespace orv::as2c {
namespace {

// A flat reading of an action block: function bodies are inline in the
// stream, so one pass sees every action.
struct Listing {
  std::vector<std::string> pool;
  std::vector<std::uint8_t> codes;
  struct Function2 {
    std::string name;
    int registerCount;
    std::uint16_t flags;
    std::vector<std::pair<int, std::string>> params;
  };
  std::vector<Function2> functions;
  int inlineStrings = 0;  // strings pushed as text instead of from the pool

  bool has(::swf::ActionCode code) const {
    return std::count(codes.begin(), codes.end(), static_cast<std::uint8_t>(code)) > 0;
  }
  bool pooled(const std::string& s) const {
    return std::find(pool.begin(), pool.end(), s) != pool.end();
  }
};

Listing list(const std::vector<std::uint8_t>& b) {
  Listing out;
  std::size_t i = 0;
  auto cString = [&](std::size_t& at) {
    std::string s;
    while (at < b.size() && b[at]) s += static_cast<char>(b[at++]);
    ++at;
    return s;
  };
  while (i < b.size()) {
    std::uint8_t code = b[i++];
    out.codes.push_back(code);
    if (code < 0x80) continue;
    std::size_t length = b[i] | b[i + 1] << 8;
    i += 2;
    std::size_t at = i, end = i + length;
    if (code == 0x88) {
      int count = b[at] | b[at + 1] << 8;
      at += 2;
      for (int n = 0; n < count; ++n) out.pool.push_back(cString(at));
    } else if (code == 0x8E) {
      Listing::Function2 f;
      f.name = cString(at);
      int params = b[at] | b[at + 1] << 8;
      f.registerCount = b[at + 2];
      f.flags = static_cast<std::uint16_t>(b[at + 3] | b[at + 4] << 8);
      at += 5;
      for (int n = 0; n < params; ++n) {
        int reg = b[at++];
        f.params.emplace_back(reg, cString(at));
      }
      out.functions.push_back(f);
    } else if (code == 0x96) {
      for (std::size_t p = at; p < end;) {
        std::uint8_t type = b[p++];
        if (type == 0) {
          ++out.inlineStrings;
          cString(p);
        } else {
          static const int kSizes[] = {0, 4, 0, 0, 1, 1, 8, 4, 1, 2};
          p += type < 10 ? kSizes[type] : 0;
        }
      }
    }
    i = end;
  }
  return out;
}

Listing compileScript(const std::string& source, int version = 8) {
  testing::MemoryProject project;
  project.files["main.as"] = source;
  auto result = project.compile(version);
  EXPECT_EQ(result.error, "");
  if (result.frames.empty()) return {};
  return list(result.frames.back().actionBlocks.back());
}

TEST(As2cActions, StringsComeFromOneConstantPoolEntryEach) {
  auto l = compileScript("trace('hello'); var hello = 'hello'; trace(hello + 'hello');");
  EXPECT_EQ(std::count(l.pool.begin(), l.pool.end(), "hello"), 1);
  EXPECT_EQ(l.inlineStrings, 0);
}

TEST(As2cActions, LocalsLiveInRegistersUnlessAnInnerFunctionReadsThem) {
  auto l = compileScript(
      "function f(counted, unused) {\n"
      "  var total = 0;\n"
      "  for (var i = 0; i < counted; i++) total += i;\n"
      "  var shared = total;\n"
      "  return function () { return shared; };\n"
      "}");
  ASSERT_EQ(l.functions.size(), 2u);
  const auto& f = l.functions[0];
  EXPECT_EQ(f.name, "f");
  // Parameters in registers keep their names only for the debugger's sake.
  for (const auto& p : f.params) EXPECT_NE(p.first, 0) << p.second;
  EXPECT_FALSE(l.pooled("total"));
  EXPECT_FALSE(l.pooled("i"));
  EXPECT_TRUE(l.pooled("shared"));  // read by the closure: stays a named variable
}

TEST(As2cActions, OnlyTheRegistersAFunctionUsesArePreloaded) {
  using namespace ::swf::function2;
  auto l = compileScript(
      "function plain(a) { return a; }\n"
      "function usesThis() { return this.x + arguments.length + _root._x; }");
  ASSERT_EQ(l.functions.size(), 2u);
  EXPECT_EQ(l.functions[0].flags, SuppressThis | SuppressArguments | SuppressSuper);
  EXPECT_EQ(l.functions[0].registerCount, 2);
  EXPECT_EQ(l.functions[1].flags, PreloadThis | PreloadArguments | SuppressSuper | PreloadRoot);
}

TEST(As2cActions, WithOrEvalKeepsEveryLocalByName) {
  auto l = compileScript("function f(o) { var hidden = 1; with (o) { trace(hidden); } }");
  ASSERT_EQ(l.functions.size(), 1u);
  EXPECT_EQ(l.functions[0].params[0].first, 0);
  EXPECT_TRUE(l.pooled("hidden"));
}

// Below SWF 7 the four registers are shared by every function of the movie,
// so a function must not keep its scratch values there.
TEST(As2cActions, BeforeSwf7FunctionsUseDefineFunctionAndNoRegisters) {
  auto l = compileScript("function f(a) { for (a.k in a) {} return a.x = a.y++; }", 6);
  EXPECT_TRUE(l.has(::swf::ActionCode::DefineFunction));
  EXPECT_FALSE(l.has(::swf::ActionCode::DefineFunction2));
  EXPECT_FALSE(l.has(::swf::ActionCode::StoreRegister));
}

TEST(As2cActions, ClassSetUpRunsOncePerClassAndHidesThePrototype) {
  testing::MemoryProject project;
  project.files["main.as"] = "import a.B;\nvar b = new B();";
  project.files["cp/a/B.as"] = "class a.B { function m() {} }";
  auto result = project.compile();
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.frames[0].actionBlocks.size(), 2u);
  auto classes = list(result.frames[0].actionBlocks[0]);
  EXPECT_TRUE(classes.pooled("ASSetPropFlags"));
  EXPECT_TRUE(classes.pooled("prototype"));
  EXPECT_EQ(classes.functions.size(), 2u);  // the constructor and m
}

}  // namespace
}  // namespace orv::as2c
