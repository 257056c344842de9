#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "project/BlowfishCipher.h"
#include "project/Bytes.h"
#include "project/Sha384.h"

namespace orv {
namespace {

Bytes fromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string toHex(const std::uint8_t* bytes, std::size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

std::uint32_t wordAt(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST(Blowfish, StandardTestVectorsThroughEncryptBlock) {
  struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Vector vectors[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  BlowfishCipher cipher;
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.key);
    const Bytes key = fromHex(v.key);
    const Bytes plain = fromHex(v.plain);
    const Bytes expected = fromHex(v.cipher);
    cipher.setRawKey(key.data(), key.size());
    std::uint32_t left = wordAt(plain, 0);
    std::uint32_t right = wordAt(plain, 4);
    cipher.encryptBlock(left, right);
    EXPECT_EQ(left, wordAt(expected, 0));
    EXPECT_EQ(right, wordAt(expected, 4));
    cipher.decryptBlock(left, right);
    EXPECT_EQ(left, wordAt(plain, 0));
    EXPECT_EQ(right, wordAt(plain, 4));
  }
}

TEST(Blowfish, ModesMatchTheStandardChainingVectors) {
  const Bytes key = fromHex("0123456789ABCDEFF0E1D2C3B4A59687");
  const Bytes iv = fromHex("FEDCBA9876543210");
  Bytes data(32, 0);
  std::memcpy(data.data(), "7654321 Now is the time for ", 29);
  struct ModeVector {
    const char* mode;
    const char* cipher;  // the full-block modes agree with the published 29-byte vectors
  };
  const ModeVector vectors[] = {
      {"cbc", "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
      {"cfb", "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3"},
      {"ofb", "E73214A2822139CA62B343CC5B65587310DD908D0C241B2263C2CF80DA"},
  };
  BlowfishCipher cipher;
  cipher.setRawKey(key.data(), key.size());
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.mode);
    Bytes buffer = data;
    ASSERT_EQ(cipher.encrypt(buffer.data(), 32, v.mode, iv.data()), BlowfishCipher::kOk);
    const std::string expected = v.cipher;
    EXPECT_EQ(toHex(buffer.data(), expected.size() / 2), expected);
    ASSERT_EQ(cipher.decrypt(buffer.data(), 32, v.mode, iv.data()), BlowfishCipher::kOk);
    EXPECT_EQ(buffer, data);
  }
}

TEST(Blowfish, ModesAgainstEachOther) {
  BlowfishCipher cipher;
  ASSERT_TRUE(cipher.setKey("0123456789abcdefg"));
  Bytes plain(48);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 31);

  // ECB is encryptBlock on each block.
  Bytes ecb = plain;
  ASSERT_EQ(cipher.encrypt(ecb.data(), 48, "ecb"), BlowfishCipher::kOk);
  for (std::size_t at = 0; at < 48; at += 8) {
    std::uint32_t left = wordAt(plain, at), right = wordAt(plain, at + 4);
    cipher.encryptBlock(left, right);
    EXPECT_EQ(wordAt(ecb, at), left);
    EXPECT_EQ(wordAt(ecb, at + 4), right);
  }
  // With one block and a zero register, CBC is ECB, and CFB is OFB.
  Bytes cbc = plain, oneEcb = plain, cfb = plain, ofb = plain;
  cipher.encrypt(cbc.data(), 8, "cbc");
  cipher.encrypt(oneEcb.data(), 8, "ecb");
  EXPECT_EQ(cbc, oneEcb);
  cipher.encrypt(cfb.data(), 8, "cfb");
  cipher.encrypt(ofb.data(), 8, "ofb");
  EXPECT_EQ(cfb, ofb);
  // Over several blocks every mode differs and every mode inverts.
  for (const char* mode : {"ecb", "cbc", "cfb", "ofb"}) {
    Bytes buffer = plain;
    cipher.encrypt(buffer.data(), 48, mode);
    EXPECT_NE(buffer, plain) << mode;
    cipher.decrypt(buffer.data(), 48, mode);
    EXPECT_EQ(buffer, plain) << mode;
  }
  Bytes viaShortcut = plain, viaMode = plain;
  cipher.encryptCbc(viaShortcut.data(), 48);
  cipher.encrypt(viaMode.data(), 48, "CbC");
  EXPECT_EQ(viaShortcut, viaMode) << "mode names ignore case; the shortcut is cbc with a zero iv";
}

TEST(Blowfish, ResultCodes) {
  BlowfishCipher cipher;
  cipher.setKey("0123456789abcdefg");
  struct Case {
    const char* name;
    bool nullBuffer;
    std::int32_t length;
    const char* mode;
    int expected;
  };
  const Case cases[] = {
      {"null buffer", true, 8, "cbc", BlowfishCipher::kNullBuffer},
      {"length 12", false, 12, "cbc", BlowfishCipher::kBadLength},
      {"negative length", false, -8, "cbc", BlowfishCipher::kBadLength},
      {"null mode", false, 8, nullptr, BlowfishCipher::kNullMode},
      {"unknown mode", false, 8, "ctr", BlowfishCipher::kUnknownMode},
      {"mode with a suffix", false, 8, "cbcx", BlowfishCipher::kUnknownMode},
      {"capital letters", false, 16, "ECB", BlowfishCipher::kOk},
      {"length 0", false, 0, "ofb", BlowfishCipher::kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer(16, 0x5C);
    std::uint8_t* data = c.nullBuffer ? nullptr : buffer.data();
    EXPECT_EQ(cipher.encrypt(data, c.length, c.mode), c.expected);
    if (c.expected != BlowfishCipher::kOk || c.length == 0) {
      EXPECT_EQ(buffer, Bytes(16, 0x5C)) << "a refused call leaves the buffer alone";
    }
    Bytes again(16, 0x5C);
    EXPECT_EQ(cipher.decrypt(c.nullBuffer ? nullptr : again.data(), c.length, c.mode), c.expected);
  }
}

TEST(Blowfish, PassPhraseKeyFollowsTheDigestAndTheKeySchedule) {
  // SHA-384 of the phrase, as 96 hex digits and a zero byte, keyed through
  // the standard schedule; reference values from an independent
  // implementation.
  const auto digest = sha384("abc", 3);
  ASSERT_TRUE(digest);
  EXPECT_EQ(toHex(digest->data(), digest->size()),
            "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED"
            "8086072BA1E7CC2358BAECA134C825A7");
  BlowfishCipher cipher;
  ASSERT_TRUE(cipher.setKey("0123456789abcdefg"));
  std::uint32_t left = 0, right = 0;
  cipher.encryptBlock(left, right);
  EXPECT_EQ(left, 0x01E92EE3u);
  EXPECT_EQ(right, 0x00989E6Fu);
  Bytes text = {'a', 0, 'b', 0, 'c', 0, 0, 0};
  cipher.encryptCbc(text.data(), 8);
  EXPECT_EQ(toHex(text.data(), 8), "C40FC9FAF21EAC4A");
  // reset() wipes the key: back on the initial tables the block differs.
  cipher.reset();
  std::uint32_t l2 = 0, r2 = 0;
  cipher.encryptBlock(l2, r2);
  EXPECT_NE(l2, 0x01E92EE3u);
}

}  // namespace
}  // namespace orv
