#include <gtest/gtest.h>

#include "ProjectFixtures.h"
#include "project/ProtectedString.h"
#include "project/Scrambling.h"

namespace orv::testing {
namespace {

TEST(ProtectedString, SizesFollowTheTextAndItsTerminator) {
  const struct {
    std::u16string text;
    std::int32_t size;
  } cases[] = {{u"a", 8}, {u"abc", 8}, {u"abcd", 16}, {u"1234567", 16}, {u"12345678", 24},
               {u"\U0001F600\u00E9", 8}};
  for (const auto& c : cases) {
    ProtectedString value;
    value.setText(c.text);
    EXPECT_EQ(value.size(), c.size);
    EXPECT_EQ(value.text(), c.text);
  }
}

TEST(ProtectedString, EmptyTextChangesNothing) {
  ProtectedString value(u"kept");
  const Bytes before = value.ciphertext();
  value.setText(u"");
  EXPECT_EQ(value.ciphertext(), before);
  EXPECT_EQ(ProtectedString().text(), u"");
  EXPECT_TRUE(ProtectedString(u"").empty());
}

TEST(ProtectedString, CiphertextIsNotThePlainText) {
  ProtectedString value(u"abc");
  EXPECT_NE(value.ciphertext(), (Bytes{'a', 0, 'b', 0, 'c', 0, 0, 0}));
  EXPECT_EQ(value, ProtectedString(u"abc")) << "the same text gives the same ciphertext";
  EXPECT_NE(value, ProtectedString(u"abd"));
}

TEST(ProtectedString, ReadsBothRecordKinds) {
  const Bytes stored = ProtectedString(u"hello").ciphertext();
  Bytes record = {1, 0, 0, 0, static_cast<std::uint8_t>(stored.size()), 0, 0, 0};
  record.insert(record.end(), stored.begin(), stored.end());
  Bytes text = {'h', 'e', 'l', 'l', 'o'};
  scrambleText(text.data(), text.size());
  const Bytes textRecord[] = {{0, 0, 0, 0, 5, 0, 0, 0}, {7, 0, 0, 0, 5, 0, 0, 0}};
  for (Bytes kindText : textRecord) {
    kindText.insert(kindText.end(), text.begin(), text.end());
    record.insert(record.end(), kindText.begin(), kindText.end());
  }
  const Bytes empties = {1, 0, 0, 0, 0, 0, 0, 0,  // kind 1, size 0
                         0, 0, 0, 0, 0, 0, 0, 0,  // kind 0, empty text
                         1, 0, 0, 0, 12, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  record.insert(record.end(), empties.begin(), empties.end());

  ProjectReader reader;
  reader.openMemory(record.data(), record.size());
  for (int i = 0; i < 3; ++i) {
    ProtectedString value;
    ASSERT_TRUE(value.read(reader));
    EXPECT_EQ(value.text(), u"hello") << i;
  }
  for (int i = 0; i < 2; ++i) {
    ProtectedString value;
    ASSERT_TRUE(value.read(reader));
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(value.text(), u"");
  }
  ProtectedString partial;
  ASSERT_TRUE(partial.read(reader));
  EXPECT_EQ(partial.text(), u"") << "ciphertext that is not whole blocks gives no text";
  ProtectedString beyond;
  EXPECT_FALSE(beyond.read(reader));
}

}  // namespace
}  // namespace orv::testing
