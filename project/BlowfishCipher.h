#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv {

// Blowfish with 16 rounds and four block modes. Words travel big-endian in
// memory on every machine: the byte positions of a word are found once at
// construction and every load and store goes through them.
class BlowfishCipher {
 public:
  static constexpr int kOk = 0;
  static constexpr int kBadLength = -1;    // not a multiple of 8
  static constexpr int kNullMode = -2;
  static constexpr int kUnknownMode = -3;  // not ecb, cbc, cfb or ofb (any case)
  static constexpr int kNullBuffer = -4;

  BlowfishCipher();
  ~BlowfishCipher();
  BlowfishCipher(const BlowfishCipher&) = delete;
  BlowfishCipher& operator=(const BlowfishCipher&) = delete;

  // Reloads the initial tables, wiping any key material.
  void reset();
  // Key := SHA-384 of the pass phrase as 96 lower-case hex digits and a zero
  // byte, through the standard key schedule. False only when no digest could
  // be made.
  bool setKey(std::string_view passPhrase);
  // The standard key schedule with the given key bytes (taken cyclically).
  void setRawKey(const std::uint8_t* key, std::size_t length);

  void encryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  void decryptBlock(std::uint32_t& left, std::uint32_t& right) const;

  // In place; iv is 8 bytes or null for zeros. Returns one of the k* codes.
  int encrypt(std::uint8_t* buffer, std::int32_t length, const char* mode,
              const std::uint8_t* iv = nullptr) const;
  int decrypt(std::uint8_t* buffer, std::int32_t length, const char* mode,
              const std::uint8_t* iv = nullptr) const;
  int encryptCbc(std::uint8_t* buffer, std::int32_t length) const;
  int decryptCbc(std::uint8_t* buffer, std::int32_t length) const;

 private:
  enum class Mode { Ecb, Cbc, Cfb, Ofb };
  int run(std::uint8_t* buffer, std::int32_t length, const char* mode, const std::uint8_t* iv,
          bool encrypting) const;
  std::uint32_t load(const std::uint8_t* bytes) const;
  void store(std::uint32_t word, std::uint8_t* bytes) const;

  std::array<std::uint32_t, 18> p_;
  std::array<std::array<std::uint32_t, 256>, 4> s_;
  std::array<std::uint8_t, 4> bytePosition_;  // most to least significant byte
};

}  // namespace orv
