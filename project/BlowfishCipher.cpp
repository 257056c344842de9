#include "project/BlowfishCipher.h"

#include <cstring>

#include "project/BlowfishTables.h"
#include "project/Sha384.h"

namespace orv {
namespace {

constexpr int kRounds = 16;
constexpr std::size_t kBlockSize = 8;

bool equalsIgnoringCase(const char* text, const char* lowerName) {
  for (; *lowerName != '\0'; ++text, ++lowerName) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != *lowerName) {
      return false;
    }
  }
  return *text == '\0';
}

// Wipes key material in a way the optimiser may not drop as a dead store.
void wipe(void* bytes, std::size_t length) {
  volatile auto* p = static_cast<volatile std::uint8_t*>(bytes);
  while (length-- > 0) {
    *p++ = 0;
  }
}

}  // namespace

BlowfishCipher::BlowfishCipher() {
  const std::uint32_t probe = 0x01020304;
  std::uint8_t bytes[4];
  std::memcpy(bytes, &probe, sizeof bytes);
  for (std::uint8_t i = 0; i < 4; ++i) {
    // Byte value 1 is the most significant one, 4 the least.
    bytePosition_[bytes[i] - 1] = i;
  }
  reset();
}

BlowfishCipher::~BlowfishCipher() { reset(); }

void BlowfishCipher::reset() {
  std::memcpy(p_.data(), blowfish::kInitialP, sizeof blowfish::kInitialP);
  std::memcpy(s_.data(), blowfish::kInitialS, sizeof blowfish::kInitialS);
}

bool BlowfishCipher::setKey(std::string_view passPhrase) {
  const auto digest = sha384(passPhrase.data(), passPhrase.size());
  if (!digest) {
    reset();
    return false;
  }
  static const char kHexDigits[] = "0123456789abcdef";
  std::uint8_t key[2 * sizeof(Sha384Digest) + 1];
  for (std::size_t i = 0; i < digest->size(); ++i) {
    key[2 * i] = static_cast<std::uint8_t>(kHexDigits[(*digest)[i] >> 4]);
    key[2 * i + 1] = static_cast<std::uint8_t>(kHexDigits[(*digest)[i] & 0x0F]);
  }
  key[sizeof key - 1] = 0;
  setRawKey(key, sizeof key);  // starts from the initial tables
  wipe(key, sizeof key);
  return true;
}

void BlowfishCipher::setRawKey(const std::uint8_t* key, std::size_t length) {
  reset();
  if (key != nullptr && length > 0) {
    std::size_t index = 0;
    for (auto& subkey : p_) {
      std::uint32_t word = 0;
      for (int i = 0; i < 4; ++i) {
        word = word << 8 | key[index];
        index = index + 1 == length ? 0 : index + 1;
      }
      subkey ^= word;
    }
  }
  // Each encryption of the running block replaces the next two table entries:
  // the subkeys first, then the S-boxes in order.
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t i = 0; i < p_.size(); i += 2) {
    encryptBlock(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (std::size_t i = 0; i < box.size(); i += 2) {
      encryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

#define ORV_BLOWFISH_F(x) \
  (((s_[0][(x) >> 24] + s_[1][((x) >> 16) & 0xFF]) ^ s_[2][((x) >> 8) & 0xFF]) + s_[3][(x) & 0xFF])

void BlowfishCipher::encryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  // Two rounds per step, so the halves trade places without a swap.
#pragma GCC unroll 8
  for (int i = 0; i < kRounds; i += 2) {
    l ^= p_[i];
    r ^= ORV_BLOWFISH_F(l);
    r ^= p_[i + 1];
    l ^= ORV_BLOWFISH_F(r);
  }
  left = r ^ p_[17];
  right = l ^ p_[16];
}

void BlowfishCipher::decryptBlock(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
#pragma GCC unroll 8
  for (int i = kRounds + 1; i > 1; i -= 2) {
    l ^= p_[i];
    r ^= ORV_BLOWFISH_F(l);
    r ^= p_[i - 1];
    l ^= ORV_BLOWFISH_F(r);
  }
  left = r ^ p_[0];
  right = l ^ p_[1];
}

#undef ORV_BLOWFISH_F

std::uint32_t BlowfishCipher::load(const std::uint8_t* bytes) const {
  std::uint32_t word = 0;
  auto* wordBytes = reinterpret_cast<std::uint8_t*>(&word);
  for (int i = 0; i < 4; ++i) {
    wordBytes[bytePosition_[i]] = bytes[i];
  }
  return word;
}

void BlowfishCipher::store(std::uint32_t word, std::uint8_t* bytes) const {
  const auto* wordBytes = reinterpret_cast<const std::uint8_t*>(&word);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = wordBytes[bytePosition_[i]];
  }
}

int BlowfishCipher::encrypt(std::uint8_t* buffer, std::int32_t length, const char* mode,
                            const std::uint8_t* iv) const {
  return run(buffer, length, mode, iv, true);
}

int BlowfishCipher::decrypt(std::uint8_t* buffer, std::int32_t length, const char* mode,
                            const std::uint8_t* iv) const {
  return run(buffer, length, mode, iv, false);
}

int BlowfishCipher::encryptCbc(std::uint8_t* buffer, std::int32_t length) const {
  return run(buffer, length, "cbc", nullptr, true);
}

int BlowfishCipher::decryptCbc(std::uint8_t* buffer, std::int32_t length) const {
  return run(buffer, length, "cbc", nullptr, false);
}

int BlowfishCipher::run(std::uint8_t* buffer, std::int32_t length, const char* modeName,
                        const std::uint8_t* iv, bool encrypting) const {
  if (buffer == nullptr) {
    return kNullBuffer;
  }
  if (length < 0 || length % kBlockSize != 0) {
    return kBadLength;
  }
  if (modeName == nullptr) {
    return kNullMode;
  }
  Mode mode;
  if (equalsIgnoringCase(modeName, "ecb")) {
    mode = Mode::Ecb;
  } else if (equalsIgnoringCase(modeName, "cbc")) {
    mode = Mode::Cbc;
  } else if (equalsIgnoringCase(modeName, "cfb")) {
    mode = Mode::Cfb;
  } else if (equalsIgnoringCase(modeName, "ofb")) {
    mode = Mode::Ofb;
  } else {
    return kUnknownMode;
  }

  std::uint32_t registerLeft = iv ? load(iv) : 0;
  std::uint32_t registerRight = iv ? load(iv + 4) : 0;
  for (std::uint8_t* block = buffer; block != buffer + length; block += kBlockSize) {
    std::uint32_t left = load(block);
    std::uint32_t right = load(block + 4);
    switch (mode) {
      case Mode::Ecb:
        encrypting ? encryptBlock(left, right) : decryptBlock(left, right);
        break;
      case Mode::Cbc:
        if (encrypting) {
          left ^= registerLeft;
          right ^= registerRight;
          encryptBlock(left, right);
          registerLeft = left;
          registerRight = right;
        } else {
          const std::uint32_t cipherLeft = left;
          const std::uint32_t cipherRight = right;
          decryptBlock(left, right);
          left ^= registerLeft;
          right ^= registerRight;
          registerLeft = cipherLeft;
          registerRight = cipherRight;
        }
        break;
      case Mode::Cfb: {
        const std::uint32_t incomingLeft = left;
        const std::uint32_t incomingRight = right;
        encryptBlock(registerLeft, registerRight);
        left ^= registerLeft;
        right ^= registerRight;
        registerLeft = encrypting ? left : incomingLeft;
        registerRight = encrypting ? right : incomingRight;
        break;
      }
      case Mode::Ofb:
        encryptBlock(registerLeft, registerRight);
        left ^= registerLeft;
        right ^= registerRight;
        break;
    }
    store(left, block);
    store(right, block + 4);
  }
  return kOk;
}

}  // namespace orv
