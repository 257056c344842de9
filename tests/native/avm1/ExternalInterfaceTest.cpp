// ExternalInterface: the request and reply XML both ways, and a host that
// calls back into the movie before it answers.
#include <gtest/gtest.h>

#include "player/avm1/ExternalInterface.h"
#include "player/avm1/HeadlessRunner.h"
#include "player/swf/ActionAssembler.h"
#include "util/text/Utf8.h"

using swf::ActionAssembler;
using swf::ActionCode;
using swf::PushItem;

namespace {

std::string utf8(std::u16string_view s) { return orv::text::utf16ToUtf8(s); }

// Leaves flash.external.ExternalInterface in register 1.
void loadExternalInterface(ActionAssembler& a) {
  a.push(u"flash.external.ExternalInterface");
  a.op(ActionCode::GetVariable);
  a.storeRegister(1);
  a.op(ActionCode::Pop);
}

// ExternalInterface.<method>(args...) with the result left on the stack.
void callEi(ActionAssembler& a, std::u16string method, std::vector<PushItem> args) {
  std::vector<PushItem> pushed(args.rbegin(), args.rend());
  pushed.push_back(PushItem(static_cast<std::int32_t>(args.size())));
  pushed.push_back(PushItem::reg(1));
  pushed.push_back(PushItem(method));
  a.push(pushed);
  a.op(ActionCode::CallMethod);
}

}  // namespace

TEST(ExternalInterface, CallBuildsTheRequestAndDecodesTheReply) {
  std::u16string request;
  avm1::RunnerOptions options;
  options.externalCall = [&](std::u16string_view xml) {
    request = std::u16string(xml);
    return std::u16string(u"<string>x &amp; y \\n &lt;</string>");
  };
  ActionAssembler a(8);
  loadExternalInterface(a);
  // [1, "x"] and {k: true} as arguments 6 and 7.
  a.push({PushItem(u"k"), true, 1});
  a.op(ActionCode::InitObject);
  a.push({PushItem(u"x"), 1, 2});
  a.op(ActionCode::InitArray);
  a.push({PushItem::undefined(), nullptr, false, 2.5, PushItem(u"a&b<>\"'"), PushItem(u"host"), 8,
          PushItem::reg(1), PushItem(u"call")});
  a.op(ActionCode::CallMethod);
  a.op(ActionCode::Trace);
  avm1::HeadlessRunner runner(options);
  runner.loadActions(a.finish(), 8);
  runner.runFrames(1);
  EXPECT_EQ(utf8(request),
            "<invoke name=\"host\" returntype=\"xml\"><arguments>"
            "<string>a&amp;b&lt;&gt;&quot;&apos;</string><number>2.5</number><false/><null/>"
            "<undefined/><array><property id=\"0\"><number>1</number></property>"
            "<property id=\"1\"><string>x</string></property></array>"
            "<object><property id=\"k\"><true/></property></object></arguments></invoke>");
  EXPECT_EQ(runner.traceText(), "x & y \\n <\n");
}

TEST(ExternalInterface, DecodesEveryValueForm) {
  avm1::HeadlessRunner runner;
  runner.loadActions({0}, 8);
  avm1::Vm& vm = runner.vm();
  auto decoded = avm1::external::decodeValue(
      vm, u"<object><property id=\"list\"><array><property id=\"0\"><number>-1.5e3</number>"
          u"</property><property id=\"1\"><null/></property></array></property>"
          u"<property id=\"ok\"><true/></property><property id=\"s\"><string/></property></object>");
  ASSERT_TRUE(decoded.has_value());
  avm1::Object* o = decoded->asObject();
  ASSERT_NE(o, nullptr);
  avm1::Value list = vm.get(o, u"list");
  EXPECT_EQ(utf8(vm.toString(list)), "-1500,null");
  EXPECT_TRUE(vm.get(o, u"ok").asBoolean());
  EXPECT_TRUE(vm.get(o, u"s").isString());
  // Round trip keeps the forms.
  EXPECT_EQ(utf8(avm1::external::encodeValue(vm, list)),
            "<array><property id=\"0\"><number>-1500</number></property>"
            "<property id=\"1\"><null/></property></array>");
  for (const char16_t* bad : {u"", u"<number>1", u"<bogus/>", u"<string>a</number>",
                              u"<array><property id=\"0\"><true/></array>"})
    EXPECT_FALSE(avm1::external::decodeValue(vm, bad).has_value()) << utf8(bad);
}

TEST(ExternalInterface, HostReentersBeforeReplying) {
  avm1::HeadlessRunner* self = nullptr;
  std::u16string pingReply;
  bool setOk = false;
  int depth = 0;
  avm1::RunnerOptions options;
  options.externalCall = [&](std::u16string_view xml) -> std::u16string {
    avm1::Vm& vm = self->vm();
    if (xml.find(u"name=\"outer\"") != std::u16string_view::npos) {
      pingReply = avm1::external::callFunction(
          vm, u"<invoke name=\"ping\" returntype=\"xml\"><arguments><number>21</number>"
              u"</arguments></invoke>");
      setOk = avm1::external::setVariable(vm, u"obj.prop", u"from host");
      return u"<true/>";
    }
    // "down": the movie calls out again from inside its callback.
    ++depth;
    std::u16string n(xml.substr(xml.find(u"<number>") + 8));
    n = n.substr(0, n.find(u'<'));
    return avm1::external::callFunction(
        vm, u"<invoke name=\"deep\" returntype=\"xml\"><arguments><number>" + n +
                u"</number></arguments></invoke>");
  };

  ActionAssembler a(8);
  loadExternalInterface(a);
  // obj = {}; obj.addProperty("prop", getter, setter tracing its value)
  a.push({PushItem(u"obj"), 0});
  a.op(ActionCode::InitObject);
  a.op(ActionCode::SetVariable);
  a.defineFunction(u"", {u"v"}, [](ActionAssembler& b) {
    b.push({PushItem(u"set "), PushItem(u"v")});
    b.op(ActionCode::GetVariable);
    b.op(ActionCode::Add2);
    b.op(ActionCode::Trace);
  });
  a.defineFunction(u"", {}, [](ActionAssembler& b) {
    b.push(u"got");
    b.op(ActionCode::Return);
  });
  a.push({PushItem(u"prop"), 3, PushItem(u"obj")});
  a.op(ActionCode::GetVariable);
  a.push(PushItem(u"addProperty"));
  a.op(ActionCode::CallMethod);
  a.op(ActionCode::Pop);
  // addCallback("ping", null, function(v) { trace("ping " + v); return v * 2 })
  a.defineFunction(u"", {u"v"}, [](ActionAssembler& b) {
    b.push({PushItem(u"ping "), PushItem(u"v")});
    b.op(ActionCode::GetVariable);
    b.op(ActionCode::Add2);
    b.op(ActionCode::Trace);
    b.push(PushItem(u"v"));
    b.op(ActionCode::GetVariable);
    b.push(2);
    b.op(ActionCode::Multiply);
    b.op(ActionCode::Return);
  });
  a.push({nullptr, PushItem(u"ping"), 3, PushItem::reg(1), PushItem(u"addCallback")});
  a.op(ActionCode::CallMethod);
  a.op(ActionCode::Pop);
  // addCallback("deep", null, function(n) { return n > 0 ? EI.call("down", n - 1) : "bottom" })
  a.defineFunction(u"", {u"n"}, [](ActionAssembler& b) {
    auto bottom = b.newLabel();
    b.push(PushItem(u"n"));
    b.op(ActionCode::GetVariable);
    b.push(0);
    b.op(ActionCode::Greater);
    b.op(ActionCode::Not);
    b.branchIfTrue(bottom);
    b.push(PushItem(u"n"));
    b.op(ActionCode::GetVariable);
    b.op(ActionCode::Decrement);
    b.push({PushItem(u"down"), 2, PushItem(u"flash.external.ExternalInterface")});
    b.op(ActionCode::GetVariable);
    b.push(PushItem(u"call"));
    b.op(ActionCode::CallMethod);
    b.op(ActionCode::Return);
    b.bind(bottom);
    b.push(u"bottom");
    b.op(ActionCode::Return);
  });
  a.push({nullptr, PushItem(u"deep"), 3, PushItem::reg(1), PushItem(u"addCallback")});
  a.op(ActionCode::CallMethod);
  a.op(ActionCode::Pop);
  callEi(a, u"call", {u"outer"});
  a.op(ActionCode::Trace);

  avm1::HeadlessRunner runner(options);
  self = &runner;
  runner.loadActions(a.finish(), 8);
  runner.runFrames(1);
  EXPECT_EQ(runner.traceText(), "ping 21\nset from host\ntrue\n");
  EXPECT_EQ(utf8(pingReply), "<number>42</number>");
  EXPECT_TRUE(setOk);
  EXPECT_EQ(utf8(avm1::external::getVariable(runner.vm(), u"_root.obj.prop").value_or(u"?")), "got");

  // The host drives a chain of 30 nested calls into and out of the movie.
  std::u16string reply = avm1::external::callFunction(
      runner.vm(), u"<invoke name=\"deep\" returntype=\"xml\"><arguments><number>30</number>"
                   u"</arguments></invoke>");
  EXPECT_EQ(utf8(reply), "<string>bottom</string>");
  EXPECT_EQ(depth, 30);
  EXPECT_TRUE(avm1::external::callFunction(runner.vm(), u"<invoke name=\"nope\"><arguments/></invoke>").empty());
}

TEST(ExternalInterface, RunawayCallbackEndsTheWaitingScriptToo) {
  avm1::HeadlessRunner* self = nullptr;
  std::u16string reply = u"unset";
  avm1::RunnerOptions options;
  options.externalCall = [&](std::u16string_view) {
    reply = avm1::external::callFunction(
        self->vm(), u"<invoke name=\"loop\" returntype=\"xml\"><arguments/></invoke>");
    return std::u16string(u"<true/>");
  };
  ActionAssembler a(8);
  loadExternalInterface(a);
  // function r() { r() }  addCallback("loop", null, r)
  a.defineFunction(u"r", {}, [](ActionAssembler& b) {
    b.push({0, PushItem(u"r")});
    b.op(ActionCode::CallFunction);
  });
  a.push(PushItem(u"r"));
  a.op(ActionCode::GetVariable);
  a.push({nullptr, PushItem(u"loop"), 3, PushItem::reg(1), PushItem(u"addCallback")});
  a.op(ActionCode::CallMethod);
  a.op(ActionCode::Pop);
  callEi(a, u"call", {u"go"});
  a.push(u"after");
  a.op(ActionCode::Trace);
  avm1::HeadlessRunner runner(options);
  self = &runner;
  runner.loadActions(a.finish(), 8);
  runner.runFrames(1);
  EXPECT_EQ(runner.traceText(), "");
  EXPECT_EQ(utf8(reply), "<undefined/>");
  ASSERT_EQ(runner.diagnostics().size(), 1u);
  EXPECT_NE(runner.diagnostics()[0].find("recursion"), std::string::npos);
}

TEST(ExternalInterface, EmptyStringsReachTheHostEmpty) {
  // Adobe's player writes "" as <string>null</string>, which the host cannot
  // tell from the text "null"; here it stays empty.
  avm1::HeadlessRunner runner;
  runner.loadActions({0}, 8);
  EXPECT_EQ(utf8(avm1::external::encodeValue(runner.vm(), avm1::Value(u""))), "<string></string>");
  auto back = avm1::external::decodeValue(runner.vm(), u"<string></string>");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(utf8(back->asString()), "");
}
