#include "player/swf/ActionAssembler.h"

#include <gtest/gtest.h>

using swf::ActionAssembler;
using swf::ActionCode;
using swf::PushItem;
using Bytes = std::vector<std::uint8_t>;

TEST(ActionAssembler, PushWritesEveryValueType) {
  ActionAssembler a(8);
  a.push({u"h\u00e9", PushItem::float32(1.5f), nullptr, PushItem::undefined(), PushItem::reg(3),
          true, 2.0, 7, PushItem::constant(5), PushItem::constant(300)});
  Bytes expected = {0x96, 35, 0,
                    0, 'h', 0xC3, 0xA9, 0,
                    1, 0x00, 0x00, 0xC0, 0x3F,
                    2, 3,
                    4, 3,
                    5, 1,
                    6, 0x00, 0x00, 0x00, 0x40, 0, 0, 0, 0,
                    7, 7, 0, 0, 0,
                    8, 5,
                    9, 0x2C, 0x01,
                    0};
  EXPECT_EQ(a.finish(), expected);
}

TEST(ActionAssembler, StringsBelowSwf6AreLatin1) {
  ActionAssembler a(5);
  a.push(u"\u00e9\u4e00");
  EXPECT_EQ(a.finish(), (Bytes{0x96, 4, 0, 0, 0xE9, '?', 0, 0}));
}

TEST(ActionAssembler, BranchesResolveForwardAndBackward) {
  ActionAssembler a;
  auto top = a.newLabel();
  auto out = a.newLabel();
  a.bind(top);
  a.branchIfTrue(out);  // 0..4, offset from 5 to 10 = +5
  a.jump(top);          // 5..9, offset from 10 to 0 = -10
  a.bind(out);
  a.op(ActionCode::Stop);
  EXPECT_EQ(a.finish(), (Bytes{0x9D, 2, 0, 5, 0, 0x99, 2, 0, 0xF6, 0xFF, 0x07, 0}));
}

TEST(ActionAssembler, FunctionBodySizeIsPatched) {
  ActionAssembler a;
  a.defineFunction(u"f", {u"x"}, [](ActionAssembler& b) {
    b.push(1);
    b.op(ActionCode::Return);
  });
  Bytes expected = {0x9B, 8, 0, 'f', 0, 1, 0, 'x', 0, 9, 0,
                    0x96, 5, 0, 7, 1, 0, 0, 0, 0x3E, 0};
  EXPECT_EQ(a.finish(), expected);
}

TEST(ActionAssembler, DefineFunction2AndTryLayout) {
  ActionAssembler a;
  a.defineFunction2(u"", 3, swf::function2::PreloadThis | swf::function2::SuppressArguments,
                    {{1, u"a"}}, [](ActionAssembler& b) { b.op(ActionCode::Pop); });
  a.tryCatchRegister(2, [](ActionAssembler& b) { b.op(ActionCode::Throw); },
                     [](ActionAssembler& b) { b.op(ActionCode::Pop); b.op(ActionCode::Pop); },
                     [](ActionAssembler& b) { b.op(ActionCode::Stop); });
  Bytes expected = {0x8E, 11, 0, 0, 1, 0, 3, 0x09, 0x00, 1, 'a', 0, 1, 0, 0x17,
                    0x8F, 8, 0, 0x07, 1, 0, 2, 0, 1, 0, 2, 0x2A, 0x17, 0x17, 0x07, 0};
  EXPECT_EQ(a.finish(), expected);
}

TEST(ActionAssembler, MisuseIsReportedNotEmitted) {
  ActionAssembler a;
  a.jump(a.newLabel());
  EXPECT_TRUE(a.finish().empty());
  EXPECT_FALSE(a.error().empty());

  ActionAssembler big;
  big.with([](ActionAssembler& b) {
    for (int i = 0; i < 70000; ++i) b.op(ActionCode::Pop);
  });
  EXPECT_TRUE(big.finish().empty());
}

TEST(ActionCodes, NamesCoverTheActionSet) {
  EXPECT_STREQ(swf::actionName(0x8E), "DefineFunction2");
  EXPECT_STREQ(swf::actionName(0x47), "Add2");
  EXPECT_EQ(swf::actionName(0x01), nullptr);
}
