// Rules of the object model that scripts observe: array length, element
// moves, version-hidden properties and the numbered natives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/avm1/Vm.h"
#include "tests/native/avm1/QuietVmHost.h"
#include "util/text/Utf8.h"

namespace {

using QuietHost = avm1::test::QuietVmHost;

std::string text(avm1::Vm& vm, const avm1::Value& v) { return orv::text::utf16ToUtf8(vm.toString(v)); }

std::string keys(avm1::Vm& vm, avm1::Object* o) {
  std::string out;
  for (const auto& k : vm.enumerate(o)) out += orv::text::utf16ToUtf8(k) + ",";
  return out;
}

avm1::Value callOn(avm1::Vm& vm, avm1::Object* o, std::u16string_view method,
                   std::vector<avm1::Value> args = {}) {
  return vm.callMethod(o, method, std::move(args));
}

TEST(ArrayLength, FollowsTheElementWrittenAsA32BitIndex) {
  struct Case {
    const char16_t* element;
    double lengthAfter;
  } cases[] = {
      {u"3", 4},
      {u"-5", 4},                                // negative: no element index past the end
      {u"2147483648", 4},                        // wraps to -2^31
      {u"2147483647", -2147483648.0},            // one past wraps negative
      {u"4294967296", 4},                        // wraps to 0, inside the array
      {u"302231454903659441160191", -2147483648.0},  // 2^78 + 2^31 - 1: digits read modulo 2^32
      {u"03", 4},                                // a leading zero is no index
  };
  for (const Case& c : cases) {
    QuietHost host;
    avm1::Vm vm(host, 8);
    avm1::Object* a = vm.newArray({avm1::Value(1), avm1::Value(2), avm1::Value(3), avm1::Value(4)});
    vm.set(a, c.element, avm1::Value(u"x"));
    EXPECT_EQ(vm.toNumber(vm.get(a, u"length")), c.lengthAfter) << orv::text::utf16ToUtf8(c.element);
  }
}

TEST(ArrayLength, ShorteningKeepsUndeletableElements) {
  QuietHost host;
  avm1::Vm vm(host, 8);
  avm1::Object* a = vm.newArray({avm1::Value(1), avm1::Value(2), avm1::Value(3)});
  a->properties().find(u"2", true)->flags |= avm1::propflags::DontDelete;
  vm.set(a, u"length", avm1::Value(1));
  EXPECT_EQ(keys(vm, a), "2,0,");
  EXPECT_EQ(vm.toNumber(vm.get(a, u"length")), 1);
}

TEST(ArrayMethods, MoveElementsOneByOne) {
  // A moved element is written anew, so it enumerates as the newest.
  struct Case {
    const char16_t* method;
    std::string keysAfter;
    std::string valuesAfter;
  } cases[] = {
      {u"reverse", "2,0,1,", "3,2,1"},
      {u"shift", "1,0,", "2,3"},
      {u"unshift", "0,1,2,3,", "3,1,2,3"},
  };
  for (const Case& c : cases) {
    QuietHost host;
    avm1::Vm vm(host, 8);
    avm1::Object* a = vm.newArray({avm1::Value(1), avm1::Value(2), avm1::Value(3)});
    std::vector<avm1::Value> args;
    if (std::u16string_view(c.method) == u"unshift") args.push_back(avm1::Value(3));
    callOn(vm, a, c.method, args);
    EXPECT_EQ(keys(vm, a), c.keysAfter) << orv::text::utf16ToUtf8(c.method);
    EXPECT_EQ(text(vm, a), c.valuesAfter) << orv::text::utf16ToUtf8(c.method);
  }
}

TEST(VersionHiddenProperty, ExistsForEverythingButReads) {
  QuietHost host;
  avm1::Vm vm(host, 7);
  avm1::Object* o = vm.newObject();
  vm.define(o, u"p", avm1::Value(u"v"), avm1::propflags::Version8);
  EXPECT_TRUE(vm.get(o, u"p").isUndefined());
  EXPECT_TRUE(vm.hasOwnProperty(o, u"p"));
  EXPECT_EQ(keys(vm, o), "p,");
  vm.set(o, u"p", avm1::Value(u"w"));  // a write brings it back into view
  EXPECT_EQ(text(vm, vm.get(o, u"p")), "w");
  EXPECT_TRUE(vm.remove(o, u"p"));
}

TEST(NativeTable, SetNativeNamesTakeVersionPrefixes) {
  QuietHost host;
  avm1::Vm vm(host, 7);
  avm1::Object* o = vm.newObject();
  // Math's natives are 200,0 (abs) onwards; each name takes the next number.
  vm.call(vm.get(vm.global(), u"ASSetNative"), avm1::Value::undefined(),
          {avm1::Value(o), avm1::Value(200), avm1::Value(u"1a,2b,,8c,10d,11e")});
  struct Case {
    const char16_t* name;
    bool function;
  } cases[] = {
      {u"a", true},     // "1" alone is dropped
      {u"2b", true},    // "2" is no version: the name keeps it
      {u"c", false},    // from SWF 8 on: hidden here
      {u"d", false},    // from SWF 10 on
      {u"1e", true},    // "1" then "1e"
  };
  for (const Case& c : cases) {
    avm1::Object* f = vm.get(o, c.name).asObject();
    EXPECT_EQ(f != nullptr && f->isFunction(), c.function) << orv::text::utf16ToUtf8(c.name);
  }
  EXPECT_EQ(vm.get(o, u"a").asObject(), vm.nativeFunction(200, 0));
  EXPECT_EQ(vm.get(o, u"2b").asObject(), vm.nativeFunction(200, 1));
  EXPECT_EQ(vm.get(o, u"1e").asObject(), vm.nativeFunction(200, 5));
}

}  // namespace

// Lookups that a map answers without searching (an element name where
// there are no elements, a member name where there are only elements) must
// still find what is there once it is added, in either letter case.
TEST(PropertyMapLookup, ElementsAndMembersFindEachOther) {
  avm1::PropertyMap map;
  map.add(u"__proto__", avm1::Property{});
  for (int i = 0; i < 40; ++i) map.add(orv::text::utf8ToUtf16(std::to_string(i)), avm1::Property{});
  EXPECT_EQ(map.find(u"length", true), nullptr);
  EXPECT_NE(map.find(u"__proto__", true), nullptr);
  EXPECT_NE(map.find(u"39", true), nullptr);

  map.add(u"Name", avm1::Property{});
  EXPECT_NE(map.find(u"name", false), nullptr);
  EXPECT_EQ(map.find(u"name", true), nullptr);
  map.erase(u"Name", true);
  EXPECT_EQ(map.find(u"Name", true), nullptr);

  // A link spelt in other letters is a member a case-blind lookup finds.
  map.add(u"__PROTO__", avm1::Property{});
  EXPECT_NE(map.find(u"__Proto__", false), nullptr);

  map.eraseWhere([](const std::u16string& name, const avm1::Property&) { return name[0] >= u'0' && name[0] <= u'9'; });
  EXPECT_EQ(map.find(u"7", true), nullptr);
  map.add(u"7", avm1::Property{});
  EXPECT_NE(map.find(u"7", true), nullptr);
  EXPECT_EQ(map.size(), 3u);
}
