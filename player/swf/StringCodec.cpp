#include "player/swf/Codec.h"
#include "util/text/Latin1.h"
#include "util/text/Utf8.h"

namespace orv::swf::codec {

std::u16string decodeString(std::string_view bytes, uint8_t swfVersion) {
  if (auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  if (swfVersion >= 6) return text::utf8ToUtf16(bytes);
  return text::toWideText(bytes);
}

std::u16string readString(BitReader& reader, uint8_t swfVersion) {
  return decodeString(reader.cString(), swfVersion);
}

std::string encodeString(std::u16string_view text, uint8_t swfVersion) {
  if (swfVersion >= 6) return text::utf16ToUtf8(text);
  // Older movies hold Latin-1; a character outside it has no byte and
  // becomes a question mark, as a code-page conversion would write it.
  std::string bytes;
  for (char16_t unit : text) bytes.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return bytes;
}

void writeString(BitWriter& writer, std::u16string_view text, uint8_t swfVersion) {
  writer.cString(encodeString(text, swfVersion));
}

}  // namespace orv::swf::codec
