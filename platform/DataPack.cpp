#include "platform/DataPack.h"

#include <cstring>
#include <string_view>

namespace orv {
namespace {

constexpr std::string_view kMagic = "ORVDPACK";
constexpr std::uint32_t kFormatVersion = 1;

// Reads `digits` ASCII hex digits; false on anything else.
bool readHex(std::span<const std::uint8_t> bytes, std::size_t& position, std::size_t digits,
             std::uint32_t& value) {
  if (bytes.size() - position < digits) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = static_cast<char>(bytes[position + i]);
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  position += digits;
  return true;
}

bool isTrueTypeFont(std::span<const std::uint8_t> font) {
  // An offset table of at least one table record, opened by the sfnt version.
  if (font.size() < 12 + 16) return false;
  static constexpr std::uint8_t kVersion1[4] = {0x00, 0x01, 0x00, 0x00};
  return std::memcmp(font.data(), kVersion1, 4) == 0 || std::memcmp(font.data(), "true", 4) == 0;
}

}  // namespace

std::optional<DataPack> parseDataPack(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMagic.size() ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return std::nullopt;
  }
  std::size_t position = kMagic.size();
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  if (!readHex(bytes, position, 4, version) || version != kFormatVersion) return std::nullopt;
  if (!readHex(bytes, position, 4, count) || count == 0 || count > kDataPackMaxEntries) {
    return std::nullopt;
  }

  struct Entry {
    char tag[4];
    std::uint32_t size;
  };
  Entry entries[kDataPackMaxEntries];
  std::uint64_t payloadTotal = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - position < 4) return std::nullopt;
    std::memcpy(entries[i].tag, bytes.data() + position, 4);
    position += 4;
    if (!readHex(bytes, position, 8, entries[i].size)) return std::nullopt;
    payloadTotal += entries[i].size;
  }
  if (payloadTotal != bytes.size() - position) return std::nullopt;

  DataPack pack;
  bool haveFont = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto payload = bytes.subspan(position, entries[i].size);
    position += entries[i].size;
    if (std::memcmp(entries[i].tag, "FONT", 4) == 0 && !haveFont) {
      if (!isTrueTypeFont(payload)) return std::nullopt;
      pack.deviceFont = payload;
      haveFont = true;
    }
  }
  if (!haveFont) return std::nullopt;
  return pack;
}

}  // namespace orv
