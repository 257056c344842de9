// Small assembled programs and the trace output they must produce.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "player/avm1/HeadlessRunner.h"
#include "player/swf/ActionAssembler.h"
#include "util/text/Utf8.h"

using swf::ActionAssembler;
using swf::ActionCode;
using swf::PushItem;
using Build = std::function<void(ActionAssembler&)>;

namespace {

// Assembles the program, runs it for one frame in a runner of its own and returns what it traced.
// No script state carries over from one call to the next.
std::string run(int version, const Build& build, std::vector<std::string>* diagnostics = nullptr,
                avm1::RunnerOptions options = {}) {
  ActionAssembler a(version);
  build(a);
  std::vector<std::uint8_t> bytes = a.finish();
  // Checked after finish(), so an error recorded while finishing shows too. The expectation does
  // not stop the function: the bytes are still run after a failure.
  EXPECT_TRUE(a.error().empty()) << a.error();
  avm1::HeadlessRunner runner(options);
  runner.loadActions(bytes, version);
  runner.runFrames(1);
  // Assignment replaces the caller's list, so one vector can be passed to several runs and holds
  // only the last run's messages.
  if (diagnostics) *diagnostics = runner.diagnostics();
  return runner.traceText();
}

// trace(<items pushed, then op>)
Build traceOf(std::vector<PushItem> items, ActionCode op) {
  // Captures by copy, because the returned builder runs after this function's parameters are gone.
  // The same holds for objectThen and globalThen.
  return [=](ActionAssembler& a) {
    a.push(items);
    a.op(op);
    a.op(ActionCode::Trace);
  };
}

// SetVariable takes the value from the top of the stack and the name from below it, so the name is
// pushed first.
void setVar(ActionAssembler& a, std::u16string name, PushItem value) {
  a.push({PushItem(name), value});
  a.op(ActionCode::SetVariable);
}

void traceVar(ActionAssembler& a, std::u16string name) {
  a.push(PushItem(name));
  a.op(ActionCode::GetVariable);
  a.op(ActionCode::Trace);
}

// obj.method(args...) with args pushed in call order.
void callMethod(ActionAssembler& a, std::u16string object, std::u16string method,
                std::vector<PushItem> args) {
  // The call pops its arguments first to last, so the first one must lie on top. For Math.max(1,
  // 9, 4) the pushes are 4, 9, 1, then the count 3, then "Math", which GetVariable replaces with
  // the object. The method's result stays on the stack, and the caller has to trace, use or pop
  // it.
  std::vector<PushItem> reversed(args.rbegin(), args.rend());
  reversed.push_back(PushItem(static_cast<std::int32_t>(args.size())));
  reversed.push_back(PushItem(object));
  a.push(reversed);
  a.op(ActionCode::GetVariable);
  a.push(PushItem(method));
  a.op(ActionCode::CallMethod);
}

// The 0 is the property count InitObject pops. The new object then lies right above the name,
// which is the order SetVariable needs.
void newObject(ActionAssembler& a, std::u16string name) {
  a.push({PushItem(name), PushItem(0)});
  a.op(ActionCode::InitObject);
  a.op(ActionCode::SetVariable);
}

// trace({} <op> second)
Build objectThen(std::vector<PushItem> second, ActionCode op) {
  return [=](ActionAssembler& a) {
    // A property count of 0 makes InitObject leave an empty object as the left operand.
    a.push(PushItem(0));
    a.op(ActionCode::InitObject);
    a.push(second);
    a.op(op);
    a.op(ActionCode::Trace);
  };
}

// trace(<global variable> <op> second)
Build globalThen(PushItem second, ActionCode op, std::u16string name = u"_global") {
  return [=](ActionAssembler& a) {
    a.push(PushItem(name));
    a.op(ActionCode::GetVariable);
    a.push(second);
    a.op(op);
    a.op(ActionCode::Trace);
  };
}

}  // namespace

// One row of the operator table: the program is built and run for the given SWF version, and its
// whole trace output must equal the expected text, final newline included.
struct OperatorCase {
  const char* name;
  int version;
  Build build;
  const char* expected;
};

TEST(Avm1Operators, FollowTheRulesOfEachVersion) {
  const PushItem undef = PushItem::undefined();
  // Several results rest on 32-bit wrapping. 4294967295 becomes -1, and -1 shifted right by 28
  // without sign leaves the top four bits, 15. For StringExtract, 4294967303 is 2^32 + 7 and
  // -4294967294 is -2^32 + 2, so it takes 2 characters from position 7 of "abcdefghi": "gh". Below
  // version 7 a string's truth goes through its number, so "abc" is NaN and counts as false.
  OperatorCase cases[] = {
      {"Add is numeric", 7, traceOf({u"1", u"2"}, ActionCode::Add), "3\n"},
      {"Add2 joins strings", 7, traceOf({u"1", 2}, ActionCode::Add2), "12\n"},
      {"Add2 adds numbers", 7, traceOf({1, true}, ActionCode::Add2), "2\n"},
      {"undefined is empty below 7", 6, traceOf({undef, u"x"}, ActionCode::StringAdd), "x\n"},
      {"undefined is spelled from 7", 7, traceOf({undef, u"x"}, ActionCode::StringAdd),
       "undefinedx\n"},
      {"undefined is 0 below 7", 6, traceOf({undef, 1}, ActionCode::Add2), "1\n"},
      {"undefined is NaN from 7", 7, traceOf({undef, 1}, ActionCode::Add2), "NaN\n"},
      {"SWF 4 comparisons give numbers", 4, traceOf({1, 2}, ActionCode::Less), "1\n"},
      {"SWF 5 comparisons give booleans", 5, traceOf({1, 2}, ActionCode::Less), "true\n"},
      {"SWF 4 division by zero", 4, traceOf({1, 0}, ActionCode::Divide), "#ERROR#\n"},
      {"SWF 5 division by zero", 5, traceOf({1, 0}, ActionCode::Divide), "Infinity\n"},
      {"Less2 with NaN is undefined", 7, traceOf({u"a", 1}, ActionCode::Less2), "undefined\n"},
      {"Less2 compares strings", 7, traceOf({u"B", u"a"}, ActionCode::Less2), "true\n"},
      {"Greater swaps", 7, traceOf({2, 1}, ActionCode::Greater), "true\n"},
      {"Equals is numeric", 5, traceOf({u"1.0", 1}, ActionCode::Equals), "true\n"},
      {"Equals2 null and undefined", 6, traceOf({nullptr, undef}, ActionCode::Equals2), "true\n"},
      {"Equals2 string and number", 6, traceOf({u"1", 1}, ActionCode::Equals2), "true\n"},
      {"StrictEquals types", 6, traceOf({u"1", 1}, ActionCode::StrictEquals), "false\n"},
      {"NaN equals itself below 7", 6, traceOf({std::nan(""), std::nan("")}, ActionCode::Equals2),
       "true\n"},
      {"NaN differs from itself from 7", 7,
       traceOf({std::nan(""), std::nan("")}, ActionCode::Equals2), "false\n"},
      {"string truth below 7", 6, traceOf({u"abc"}, ActionCode::Not), "true\n"},
      {"string truth from 7", 7, traceOf({u"abc"}, ActionCode::Not), "false\n"},
      {"ToInteger wraps to 32 bits", 7, traceOf({4294967295.0}, ActionCode::ToInteger), "-1\n"},
      {"unsigned shift", 7, traceOf({-1, 28}, ActionCode::BitURShift), "15\n"},
      {"StringExtract is 1-based", 5, traceOf({u"hello", 2, 3}, ActionCode::StringExtract),
       "ell\n"},
      {"TypeOf", 6, traceOf({nullptr}, ActionCode::TypeOf), "null\n"},
      {"Modulo", 6, traceOf({-7, 3}, ActionCode::Modulo), "-1\n"},
      {"unsigned shift reads back signed up to 8", 8, traceOf({-1, 0}, ActionCode::BitURShift),
       "-1\n"},
      {"unsigned shift stays unsigned later", 10, traceOf({-1, 0}, ActionCode::BitURShift),
       "4294967295\n"},
      {"a plain object compares false", 7, objectThen({1}, ActionCode::Less2), "false\n"},
      {"a plain object adds as NaN", 7, objectThen({1}, ActionCode::Add2), "NaN\n"},
      {"a plain object meets text through toString", 7, objectThen({u"x"}, ActionCode::Add2),
       "[object Object]x\n"},
      {"_global has no value to compare", 7, globalThen(1, ActionCode::Less2), "undefined\n"},
      {"SWF 4 has no NaN global", 4, globalThen(PushItem(std::int32_t{0}), ActionCode::Equals, u"NaN"), "1\n"},
      {"StringExtract bounds wrap at 32 bits", 6,
       traceOf({u"abcdefghi", 4294967303.0, -4294967294.0}, ActionCode::StringExtract), "gh\n"},
      {"ord beyond 16 bits", 6, traceOf({u"\xD83D\xDE0B"}, ActionCode::CharToAscii), "65533\n"},
  };
  // The row's name goes into the failure message, since all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(run(c.version, c.build), c.expected) << c.name;
}

TEST(Avm1Variables, NamesFoldCaseBelowSeven) {
  auto build = [](ActionAssembler& a) {
    setVar(a, u"Foo", 1);
    traceVar(a, u"foo");
  };
  // The same program runs under both versions, so only the version number decides whether foo
  // finds Foo.
  EXPECT_EQ(run(6, build), "1\n");
  EXPECT_EQ(run(7, build), "undefined\n");
}

TEST(Avm1Properties, FlagsHideProtectAndFreeze) {
  std::string out = run(7, [](ActionAssembler& a) {
    newObject(a, u"o");
    // The order of creation matters: the loop further down meets the newest name first, so c comes
    // before b.
    for (const char16_t* n : {u"a", u"b", u"c"}) {
      a.push({PushItem(u"o")});
      a.op(ActionCode::GetVariable);
      a.push({PushItem(n), 1});
      a.op(ActionCode::SetMember);
    }
    // ASSetPropFlags(o, "a", 1 dontEnum); (o, ["b"], 2 dontDelete); (o, "c", 4 readOnly)
    a.push({1, PushItem(u"a"), PushItem(u"o")});
    // GetVariable replaces only the topmost "o" with the object; the flag and the property name
    // stay below as the third and second arguments.
    a.op(ActionCode::GetVariable);
    a.push({3, PushItem(u"ASSetPropFlags")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::Pop);
    a.push({2, PushItem(u"b"), 1});
    // InitArray takes the count 1 and then "b", leaving the flag 2 beneath the array. The names
    // argument is thus tried both as an array and as a plain string.
    a.op(ActionCode::InitArray);
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push({3, PushItem(u"ASSetPropFlags")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::Pop);
    a.push({4, PushItem(u"c"), PushItem(u"o")});
    a.op(ActionCode::GetVariable);
    a.push({3, PushItem(u"ASSetPropFlags")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::Pop);
    // for (k in o) trace(k)
    a.push(PushItem(u"o"));
    // Enumerate takes the variable's name, not the object, so no GetVariable comes before it. It
    // leaves a null on the stack with the property names above it.
    a.op(ActionCode::Enumerate);
    auto loop = a.newLabel();
    auto done = a.newLabel();
    a.bind(loop);
    // Storing leaves the value on the stack, where the comparison below consumes it; the register
    // keeps a copy for the trace.
    a.storeRegister(0);
    // The null under the names ends the loop. The comparison also pops it, so the stack is clean
    // at the done label.
    a.push(nullptr);
    a.op(ActionCode::Equals2);
    a.branchIfTrue(done);
    a.push(PushItem::reg(0));
    a.op(ActionCode::Trace);
    a.jump(loop);
    a.bind(done);
    // delete o.b, delete o.c; o.c = 5; trace(o.b, o.c)
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push(PushItem(u"b"));
    // Delete pushes whether it succeeded, and that is what gets traced: false, because b is marked
    // dontDelete.
    a.op(ActionCode::Delete);
    a.op(ActionCode::Trace);
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push({PushItem(u"c"), 5});
    // c is read-only, so this write has no effect and the read below still gives 1.
    a.op(ActionCode::SetMember);
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push(PushItem(u"c"));
    a.op(ActionCode::GetMember);
    a.op(ActionCode::Trace);
  });
  // a is missing from the enumerated names because of its dontEnum flag; false is the refused
  // delete and 1 the value of c that survived the write.
  EXPECT_EQ(out, "c\nb\nfalse\n1\n");
}

TEST(Avm1Properties, GettersSettersAndWatchers) {
  std::string out = run(7, [](ActionAssembler& a) {
    newObject(a, u"o");
    // o.addProperty("v", function() { return this._v * 2 }, function(x) { this._v = x })
    a.defineFunction2(u"", 3, swf::function2::PreloadThis, {{2, u"x"}}, [](ActionAssembler& b) {
      // PreloadThis puts this in register 1, the first one free for preloading, and x is assigned
      // to register 2. With register 0 that makes the three registers declared above.
      b.push({PushItem::reg(1), PushItem(u"_v"), PushItem::reg(2)});
      b.op(ActionCode::SetMember);
    });
    a.defineFunction2(u"", 2, swf::function2::PreloadThis, {}, [](ActionAssembler& b) {
      b.push({PushItem::reg(1), PushItem(u"_v")});
      b.op(ActionCode::GetMember);
      b.push(2);
      b.op(ActionCode::Multiply);
      b.op(ActionCode::Return);
    });
    // The setter was defined first and the getter second, so with the name on top the call pops
    // name, getter, setter, the order addProperty expects.
    a.push({PushItem(u"v"), 3, PushItem(u"o")});
    a.op(ActionCode::GetVariable);
    a.push(PushItem(u"addProperty"));
    a.op(ActionCode::CallMethod);
    a.op(ActionCode::Trace);
    // o.watch("w", function(name, old, now) { trace(name); return now + 1 })
    a.defineFunction(u"", {u"name", u"old", u"now"}, [](ActionAssembler& b) {
      traceVar(b, u"name");
      b.push(PushItem(u"now"));
      b.op(ActionCode::GetVariable);
      // The watcher's return value is what gets stored, so writing 10 to w leaves 11.
      b.push(1);
      b.op(ActionCode::Add2);
      b.op(ActionCode::Return);
    });
    a.push({PushItem(u"w"), 2, PushItem(u"o")});
    a.op(ActionCode::GetVariable);
    a.push(PushItem(u"watch"));
    a.op(ActionCode::CallMethod);
    a.op(ActionCode::Pop);
    // Writing v runs the setter and reading it the getter, so 5 comes back as 10. Writing w first
    // traces the name from inside the watcher, and then the read gives 11.
    for (auto [name, value] : {std::pair{u"v", 5}, std::pair{u"w", 10}}) {
      a.push(PushItem(u"o"));
      a.op(ActionCode::GetVariable);
      a.push({PushItem(name), value});
      a.op(ActionCode::SetMember);
      a.push(PushItem(u"o"));
      a.op(ActionCode::GetVariable);
      a.push(PushItem(name));
      a.op(ActionCode::GetMember);
      a.op(ActionCode::Trace);
    }
  });
  // The leading true is the result of addProperty; the result of watch is popped and not traced.
  EXPECT_EQ(out, "true\n10\nw\n11\n");
}

TEST(Avm1Functions, RegistersPreloadsAndArguments) {
  std::string out = run(7, [](ActionAssembler& a) {
    // function f(a, b) { trace(arguments.length); trace(a + b); return this == _root }
    a.defineFunction2(u"f", 5,
                      swf::function2::PreloadArguments | swf::function2::PreloadThis |
                          swf::function2::PreloadRoot,
                      {{0, u"a"}, {4, u"b"}}, [](ActionAssembler& b) {
                        // Preloaded values fill the registers from 1 in a fixed order: this,
                        // arguments, _root. Register 2 is therefore arguments, whatever order the
                        // flags are written in above.
                        b.push({PushItem::reg(2), PushItem(u"length")});
                        b.op(ActionCode::GetMember);
                        b.op(ActionCode::Trace);
                        // a was declared with register 0, which means it has no register and lives
                        // as a named variable. b is in register 4 and cannot be read by name this
                        // way.
                        b.push(PushItem(u"a"));
                        b.op(ActionCode::GetVariable);
                        b.push(PushItem::reg(4));
                        b.op(ActionCode::Add2);
                        b.op(ActionCode::Trace);
                        b.push({PushItem::reg(1), PushItem::reg(3)});
                        b.op(ActionCode::StrictEquals);
                        b.op(ActionCode::Return);
                      });
    // Calls f(1, 2, 3). The third value has no parameter but still counts in arguments.length, so
    // that is 3, and 1 + 2 gives the second 3.
    a.push({3, 2, 1, 3, PushItem(u"f")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::Trace);
  });
  EXPECT_EQ(out, "3\n3\ntrue\n");
}

TEST(Avm1Functions, ClosuresKeepTheirScope) {
  std::string out = run(7, [](ActionAssembler& a) {
    // function make(n) { return function() { return n++ } }  c = make(5); c(); trace(c())
    a.defineFunction(u"make", {u"n"}, [](ActionAssembler& b) {
      b.defineFunction(u"", {}, [](ActionAssembler& c) {
        // The value read here stays at the bottom of the stack while n is incremented and stored,
        // so Return hands back the old value, as n++ does.
        c.push(PushItem(u"n"));
        c.op(ActionCode::GetVariable);
        c.push({PushItem(u"n"), PushItem(u"n")});
        c.op(ActionCode::GetVariable);
        c.op(ActionCode::Increment);
        // The write has to find n in the scope of the finished make call. If it created a local
        // variable instead, the second call would return 5 again.
        c.op(ActionCode::SetVariable);
        c.op(ActionCode::Return);
      });
      // A function defined with an empty name is left on the stack instead of being bound to a
      // variable, and here it becomes make's result.
      b.op(ActionCode::Return);
    });
    // The name goes below the call, so the function that make returns lands above it, ready for
    // SetVariable.
    a.push(PushItem(u"c"));
    a.push({5, 1, PushItem(u"make")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::SetVariable);
    // Both calls are traced and use the same closure: the first returns 5 and leaves n at 6, the
    // second returns 6.
    for (int i = 0; i < 2; ++i) {
      a.push({0, PushItem(u"c")});
      a.op(ActionCode::CallFunction);
      a.op(ActionCode::Trace);
    }
  });
  EXPECT_EQ(out, "5\n6\n");
}

TEST(Avm1Control, TryCatchFinallyAndReturnThroughFinally) {
  std::string out = run(7, [](ActionAssembler& a) {
    a.tryCatchVariable(
        u"e",
        [](ActionAssembler& b) {
          b.push(u"boom");
          // Control passes straight to the catch block, which finds the thrown "boom" in e; the
          // finally block runs after it.
          b.op(ActionCode::Throw);
          b.push(u"not reached");
          b.op(ActionCode::Trace);
        },
        [](ActionAssembler& b) { traceVar(b, u"e"); },
        [](ActionAssembler& b) {
          b.push(u"finally");
          b.op(ActionCode::Trace);
        });
    // function g() { try { return "ret" } finally { trace("cleanup") } }
    a.defineFunction(u"g", {}, [](ActionAssembler& b) {
      b.tryFinally(
          [](ActionAssembler& c) {
            c.push(u"ret");
            // The return value has to survive the finally block, which uses the stack for its own
            // trace. Hence "cleanup" appears before "ret".
            c.op(ActionCode::Return);
          },
          [](ActionAssembler& c) {
            c.push(u"cleanup");
            c.op(ActionCode::Trace);
          });
    });
    a.push({0, PushItem(u"g")});
    a.op(ActionCode::CallFunction);
    a.op(ActionCode::Trace);
    // A throw nobody catches ends the list quietly.
    a.push(u"uncaught");
    // Nothing encloses this throw, so the rest of the list is dropped. It has to stay last in the
    // program, since no code placed after it would run.
    a.op(ActionCode::Throw);
    a.push(u"after");
    a.op(ActionCode::Trace);
  });
  EXPECT_EQ(out, "boom\nfinally\ncleanup\nret\n");
}

TEST(Avm1Control, WithPutsTheObjectInScope) {
  std::string out = run(7, [](ActionAssembler& a) {
    newObject(a, u"o");
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push({PushItem(u"x"), 42});
    a.op(ActionCode::SetMember);
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    // The object left on the stack by GetVariable is what with puts in front of the scope chain
    // for the body.
    a.with([](ActionAssembler& b) {
      traceVar(b, u"x");
      setVar(b, u"x", 7);  // an existing member is written in place
    });
    a.push(PushItem(u"o"));
    a.op(ActionCode::GetVariable);
    a.push(PushItem(u"x"));
    a.op(ActionCode::GetMember);
    a.op(ActionCode::Trace);
    // Outside the with block x is not found, which shows that the write inside went to o and made
    // no variable on the timeline.
    traceVar(a, u"x");
  });
  EXPECT_EQ(out, "42\n7\nundefined\n");
}

TEST(Avm1Builtins, CoreMethods) {
  std::string out = run(7, [](ActionAssembler& a) {
    // The topmost 3 is the count; the elements are then popped as 1, 2, 3, so arr starts as [1, 2,
    // 3].
    a.push({3, 2, 1, 3});
    a.op(ActionCode::InitArray);
    a.push(PushItem(u"arr"));
    // The array was already on the stack when its name was pushed, so the two must be swapped
    // before SetVariable.
    a.op(ActionCode::StackSwap);
    a.op(ActionCode::SetVariable);
    callMethod(a, u"arr", u"reverse", {});
    a.op(ActionCode::Trace);
    // reverse changes the array in place, so join sees the reversed order.
    callMethod(a, u"arr", u"join", {u"-"});
    a.op(ActionCode::Trace);
    a.push({PushItem(u"s"), PushItem(u"a,b,c")});
    a.op(ActionCode::SetVariable);
    callMethod(a, u"s", u"split", {u","});
    // split's result is still on the stack, so length is read from the returned array directly.
    a.push(PushItem(u"length"));
    a.op(ActionCode::GetMember);
    a.op(ActionCode::Trace);
    callMethod(a, u"s", u"toUpperCase", {});
    a.op(ActionCode::Trace);
    callMethod(a, u"Math", u"max", {1, 9, 4});
    a.op(ActionCode::Trace);
    a.push(PushItem(u"n"));
    a.push({255, 1, PushItem(u"Number")});
    a.op(ActionCode::NewObject);
    a.op(ActionCode::SetVariable);
    callMethod(a, u"n", u"toString", {16});
    a.op(ActionCode::Trace);
    a.push(PushItem(u"d"));
    // A Date made with no arguments takes the current time. The expected text is a constant, so it
    // relies on the runner's default options giving a fixed clock and time zone.
    a.push({0, PushItem(u"Date")});
    a.op(ActionCode::NewObject);
    a.op(ActionCode::SetVariable);
    traceVar(a, u"d");
  });
  EXPECT_EQ(out, "3,2,1\n3-2-1\n3\nA,B,C\n9\nff\nSat Feb 3 04:05:06 GMT+0545 2001\n");
}

TEST(Avm1Limits, RunawayScriptsAbortTheirActionList) {
  std::vector<std::string> diagnostics;
  // function r() { r() } r(); trace("never")
  std::string out = run(
      7,
      [](ActionAssembler& a) {
        a.defineFunction(u"r", {}, [](ActionAssembler& b) {
          // Each call makes another before returning, so only the recursion limit can end this.
          b.push({0, PushItem(u"r")});
          b.op(ActionCode::CallFunction);
        });
        a.push(u"before");
        a.op(ActionCode::Trace);
        a.push({0, PushItem(u"r")});
        a.op(ActionCode::CallFunction);
        a.push(u"never");
        a.op(ActionCode::Trace);
      },
      &diagnostics);
  // The abort drops the whole action list, not just the innermost call: "never" is missing, while
  // output from before the call is kept.
  EXPECT_EQ(out, "before\n");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("256 levels of recursion"), std::string::npos);

  avm1::RunnerOptions quick;
  // Shortens the time limit so that the endless loop below ends after a fraction of a second.
  quick.maxTimeoutSeconds = 0.2;
  out = run(
      7,
      [](ActionAssembler& a) {
        auto top = a.newLabel();
        a.bind(top);
        a.jump(top);
      },
      &diagnostics, quick);
  EXPECT_EQ(out, "");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("running for too long"), std::string::npos);
}

TEST(Avm1Heap, CollectorFreesCyclesAndKeepsRoots) {
  ActionAssembler a(7);
  // kept = {}; kept.self = kept; for (i = 0; i < 100; i++) { t = {}; t.self = t }
  newObject(a, u"kept");
  a.push(PushItem(u"kept"));
  a.op(ActionCode::GetVariable);
  // Only the upper "kept" is resolved to the object; "self" stays below it as the member name, so
  // the object ends up referring to itself.
  a.push({PushItem(u"self"), PushItem(u"kept")});
  a.op(ActionCode::GetVariable);
  a.op(ActionCode::SetMember);
  // This loop runs while assembling, so the program holds a hundred copies of the sequence. At
  // SetMember the stack is t, "self", t, and all three are popped. Afterwards nothing but its own
  // member refers to t, a cycle that reference counts alone would never release.
  for (int i = 0; i < 100; ++i) {
    a.push(PushItem(0));
    a.op(ActionCode::InitObject);
    a.op(ActionCode::PushDuplicate);
    a.push(PushItem(u"self"));
    a.op(ActionCode::StackSwap);
    a.op(ActionCode::PushDuplicate);
    a.op(ActionCode::StackSwap);
    a.op(ActionCode::Pop);
    a.op(ActionCode::SetMember);
  }
  avm1::HeadlessRunner runner;
  runner.loadActions(a.finish(), 7);
  // Taken after loading but before the script runs, so the built-in objects are already in the
  // baseline.
  std::size_t before = runner.vm().heap().size();
  runner.runFrames(1);  // collects after the frame
  std::size_t after = runner.vm().heap().size();
  // A hundred leaked objects would exceed this bound, while 50 leaves room for kept and whatever
  // else the frame creates for good.
  EXPECT_LT(after, before + 50);
  // kept is a cycle too, but it can be reached from the root clip's object, so it must survive the
  // same collection.
  EXPECT_EQ(runner.vm().toString(runner.vm().get(runner.vm().objectForClip(&runner.root()), u"kept")),
            u"[object Object]");
}

TEST(Avm1Builtins, DateSettersReadValuesAsThePlayerDoes) {
  const double nan = std::nan("");
  // Each case starts from 1594844387653, which is 15 July 2020, 20:19:47.653 UTC. A NaN month goes
  // back 182 days to 15 January. NaN minutes count as -2^31, so -2147483648 * 60000 is added to
  // 20:00:47.653, giving -127254175632347. Seconds of 24.5 lose their fraction: 47 becomes 24,
  // which is 23000 ms less, and the 653 ms stay.
  struct Case {
    const char16_t* method;
    std::vector<PushItem> args;
    const char* expected;
  } cases[] = {
      {u"setUTCMonth", {nan}, "1579119587653\n"},  // a NaN month counts as January
      {u"setUTCMinutes", {nan}, "-127254175632347\n"},  // NaN minutes as the smallest int
      {u"setUTCHours", {nan}, "NaN\n"},
      {u"setUTCFullYear", {123456789}, "NaN\n"},  // beyond 8.64e15 ms
      {u"setUTCSeconds", {24.5}, "1594844364653\n"},
      {u"setTime", {5.5}, "5\n"},
  };
  for (const Case& c : cases) {
    // Capturing c by reference is fine here because run calls the builder before it returns. Each
    // case gets a new runner and so a new date.
    std::string out = run(8, [&](ActionAssembler& a) {
      a.push(PushItem(u"d"));
      a.push({1594844387653.0, 1, PushItem(u"Date")});
      a.op(ActionCode::NewObject);
      a.op(ActionCode::SetVariable);
      callMethod(a, u"d", c.method, c.args);
      // What is traced is the setter's own return value, the new time in milliseconds, and not a
      // later read of the date.
      a.op(ActionCode::Trace);
    });
    EXPECT_EQ(out, c.expected) << orv::text::utf16ToUtf8(c.method);
  }
}
