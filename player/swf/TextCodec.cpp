/*
 * Converts the bodies of font, font info, text and edit text records between their packed binary
 * form and plain structs. The BitReader passed in must end where the record does, because several
 * readers go by how much is left to find missing fields or the end of a list. Stored counts are
 * checked against the remaining bytes before a loop relies on them. The writers work out presence
 * flags, offsets and bit widths from the data, so each writer and its reader must keep the same
 * field order and flag bits.
 */
#include <algorithm>

#include "player/swf/Codec.h"
#include "player/swf/FormatError.h"

namespace orv::swf::codec {
namespace {

// Glyph i runs from its offset to the next one (or to `end`); offsets count
// from the start of the offset table.
std::vector<ShapeEdges> readGlyphs(const BitReader& table, const std::vector<uint32_t>& offsets,
                                   size_t end) {
  std::vector<ShapeEdges> glyphs;
  for (size_t i = 0; i < offsets.size(); ++i) {
    size_t glyphEnd = i + 1 < offsets.size() ? offsets[i + 1] : end;
    if (glyphEnd < offsets[i]) glyphEnd = end;  // out of order: read to the end of the glyph area
    // Each shape gets its own slice, so its start comes from the offset table and not from where
    // the previous shape stopped reading. Unused bytes between two glyphs therefore do no harm.
    BitReader glyph = table.slice(offsets[i], glyphEnd);
    glyphs.push_back(readShape(glyph));
  }
  return glyphs;
}

// A font name: a length byte, then the bytes (some tools add a zero).
std::u16string readFontName(BitReader& reader, uint8_t swfVersion) {
  auto bytes = reader.bytes(reader.u8());
  return decodeString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      swfVersion);
}

// The length has to fit in one byte, so the name is cut to 255 bytes. The limit applies after
// encoding and counts bytes, not characters: an encoded name of 300 bytes loses its last 45.
void writeFontName(BitWriter& writer, std::u16string_view name, uint8_t swfVersion) {
  std::string bytes = encodeString(name, swfVersion);
  if (bytes.size() > 255) bytes.resize(255);
  writer.u8(static_cast<uint32_t>(bytes.size()));
  writer.bytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Version 1 stores no glyph count. The shapes follow the offset table directly, so the first
// offset is also the table's size in bytes, and half of it is the number of glyphs: a first offset
// of 6 means three glyphs.
DefineFont readDefineFont1(BitReader& reader) {
  DefineFont font;
  font.version = 1;
  font.id = reader.u16();
  // A record that holds only an id is a font without glyphs, which is also what writeDefineFont1
  // produces for one.
  if (reader.atEnd()) return font;
  BitReader table = reader.slice(reader.position(), reader.position() + reader.remaining());
  uint16_t first = table.u16();
  size_t count = first / 2;
  if (count == 0) return font;
  // The first entry has been read already, so only the other count - 1 entries still need room.
  table.requireRoomFor(count - 1, 2, "glyph offsets");
  std::vector<uint32_t> offsets{first};
  for (size_t i = 1; i < count; ++i) offsets.push_back(table.u16());
  // Only the table slice has moved so far; reader still stands just after the id. Slicing from
  // there again gives the glyphs the same origin that the offsets count from, and the last glyph
  // runs to the end of the record.
  font.glyphs = readGlyphs(reader.slice(reader.position(), reader.position() + reader.remaining()),
                           offsets, reader.remaining());
  return font;
}

// Reads the metrics that follow the code table. The glyph count is not stored here, so glyphCount
// must be the font's own, and wideCodes must match the width of the codes just read or the kerning
// pairs fall out of step.
FontLayout readFontLayout(BitReader& reader, size_t glyphCount, bool wideCodes) {
  FontLayout layout;
  layout.ascent = reader.s16();
  layout.descent = reader.s16();
  layout.leading = reader.s16();
  // Three bytes is the least a glyph can take: two for the advance and at least one for the
  // rectangle. The advances of all glyphs come first, then all the bounds.
  reader.requireRoomFor(glyphCount, 3, "glyph advances and bounds");
  for (size_t i = 0; i < glyphCount; ++i) layout.advances.push_back(reader.s16());
  for (size_t i = 0; i < glyphCount; ++i) layout.bounds.push_back(reader.rect());
  // Some tools end the layout without a kerning count.
  size_t kerningCount = reader.remaining() >= 2 ? reader.u16() : 0;
  // A pair is two codes and a two-byte adjustment: 2 + 2 + 2 bytes with wide codes, 1 + 1 + 2
  // without.
  reader.requireRoomFor(kerningCount, wideCodes ? 6 : 4, "kerning pairs");
  for (size_t i = 0; i < kerningCount; ++i) {
    KerningPair pair;
    pair.code1 = wideCodes ? reader.u16() : reader.u8();
    pair.code2 = wideCodes ? reader.u16() : reader.u8();
    pair.adjustment = reader.s16();
    layout.kerning.push_back(pair);
  }
  return layout;
}

// Reads versions 2 and 3, which share one layout. All offsets count from tableStart, the first
// byte of the offset table. With two glyphs and narrow offsets the table takes 6 bytes; offsets 6
// and 16 and a code table offset of 30 put the glyphs at bytes 6 to 16 and 16 to 30, and the codes
// from 30 on.
DefineFont readDefineFont2(BitReader& reader, uint8_t fontVersion, uint8_t swfVersion) {
  DefineFont font;
  font.version = fontVersion;
  font.id = reader.u16();
  uint8_t flags = reader.u8();
  bool hasLayout = flags & 0x80;
  font.shiftJis = flags & 0x40;
  font.smallText = flags & 0x20;
  font.ansi = flags & 0x10;
  // Not kept in the font: writeDefineFont2 chooses the offset width again from the sizes it is
  // about to write.
  bool wideOffsets = flags & 0x08;
  font.wideCodes = flags & 0x04;
  font.italic = flags & 0x02;
  font.bold = flags & 0x01;
  font.languageCode = reader.u8();
  font.name = readFontName(reader, swfVersion);
  size_t count = reader.u16();
  size_t tableStart = reader.position();
  size_t offsetSize = wideOffsets ? 4 : 2;
  reader.requireRoomFor(count, offsetSize, "glyph offsets");
  std::vector<uint32_t> offsets;
  for (size_t i = 0; i < count; ++i) offsets.push_back(wideOffsets ? reader.u32() : reader.u16());
  // A font without glyphs may leave out the code table offset as well.
  if (count == 0 && reader.remaining() < offsetSize) return font;
  size_t codeTableOffset = wideOffsets ? reader.u32() : reader.u16();
  size_t dataEnd = reader.position() + reader.remaining();
  BitReader table = reader.slice(tableStart, dataEnd);
  if (codeTableOffset > table.remaining()) {
    throw FormatError("code table offset " + std::to_string(codeTableOffset) + " beyond the font data");
  }
  // The code table starts where the glyph area stops, so its offset also serves as the end of the
  // last glyph.
  font.glyphs = readGlyphs(table, offsets, codeTableOffset);
  // The layout comes right after the codes and has no offset of its own, so this one reader goes
  // through both. The codes must be read in full before readFontLayout is called.
  BitReader codes = reader.slice(tableStart + codeTableOffset, dataEnd);
  codes.requireRoomFor(count, font.wideCodes ? 2 : 1, "glyph codes");
  for (size_t i = 0; i < count; ++i) font.codes.push_back(font.wideCodes ? codes.u16() : codes.u8());
  if (hasLayout) font.layout = readFontLayout(codes, count, font.wideCodes);
  return font;
}

// The shapes are encoded into buffers first because the offsets, which depend on their sizes, are
// written ahead of them.
void writeDefineFont1(BitWriter& writer, const DefineFont& font) {
  writer.u16(font.id);
  std::vector<std::vector<uint8_t>> shapes;
  for (const ShapeEdges& glyph : font.glyphs) {
    BitWriter shape;
    writeShape(shape, glyph);
    shapes.push_back(shape.take());
  }
  // Offsets count from the start of the table, so the first glyph begins just past its two-byte
  // entries. Shapes of 10 and 14 bytes give offsets 4 and 14, and the reader gets its count of two
  // from that 4.
  size_t offset = shapes.size() * 2;
  for (const auto& shape : shapes) {
    writer.u16(static_cast<uint32_t>(offset));
    offset += shape.size();
  }
  for (const auto& shape : shapes) writer.bytes(shape);
}

// Writes versions 2 and 3. As in version 1 the shapes are encoded up front, here also to learn
// whether two-byte offsets can reach the code table. The number of glyphs sets the length of every
// per-glyph list that follows.
void writeDefineFont2(BitWriter& writer, const DefineFont& font, uint8_t swfVersion) {
  std::vector<std::vector<uint8_t>> shapes;
  size_t shapeBytes = 0;
  for (const ShapeEdges& glyph : font.glyphs) {
    BitWriter shape;
    writeShape(shape, glyph);
    shapes.push_back(shape.take());
    shapeBytes += shapes.back().size();
  }
  size_t count = font.glyphs.size();
  // The largest offset is the code table's: count + 1 entries of two bytes plus all the shapes.
  // With 99 glyphs, 65000 shape bytes give 65200 and stay narrow, while 65400 give 65600 and need
  // four-byte entries. The table itself then grows, which is why offsetSize is settled before any
  // offset is computed.
  bool wideOffsets = (count + 1) * 2 + shapeBytes > 0xFFFF;
  size_t offsetSize = wideOffsets ? 4 : 2;
  // Version 3 gets wide codes whatever the field says. The code table, the kerning pairs and the
  // flag must all use this local value, not font.wideCodes.
  bool wideCodes = font.wideCodes || font.version >= 3;
  writer.u16(font.id);
  writer.u8((font.layout ? 0x80 : 0) | (font.shiftJis ? 0x40 : 0) | (font.smallText ? 0x20 : 0) |
            (font.ansi ? 0x10 : 0) | (wideOffsets ? 0x08 : 0) | (wideCodes ? 0x04 : 0) |
            (font.italic ? 0x02 : 0) | (font.bold ? 0x01 : 0));
  writer.u8(font.languageCode);
  writeFontName(writer, font.name, swfVersion);
  writer.u16(static_cast<uint32_t>(count));
  auto writeOffset = [&](size_t value) {
    if (wideOffsets) {
      writer.u32(static_cast<uint32_t>(value));
    } else {
      writer.u16(static_cast<uint32_t>(value));
    }
  };
  size_t offset = (count + 1) * offsetSize;
  for (const auto& shape : shapes) {
    writeOffset(offset);
    offset += shape.size();
  }
  writeOffset(offset);  // the code table follows the glyphs
  for (const auto& shape : shapes) writer.bytes(shape);
  for (size_t i = 0; i < count; ++i) {
    // The format has one code for each glyph and no separate count, so missing codes are filled
    // with zero and surplus ones are dropped.
    uint16_t code = i < font.codes.size() ? font.codes[i] : 0;
    if (wideCodes) {
      writer.u16(code);
    } else {
      writer.u8(code);
    }
  }
  if (!font.layout) return;
  const FontLayout& layout = *font.layout;
  writer.s16(layout.ascent);
  writer.s16(layout.descent);
  writer.s16(layout.leading);
  // Filled up or cut to count in the same way as the codes, because the reader expects exactly one
  // advance and one rectangle for each glyph.
  for (size_t i = 0; i < count; ++i) writer.s16(i < layout.advances.size() ? layout.advances[i] : 0);
  for (size_t i = 0; i < count; ++i) writer.rect(i < layout.bounds.size() ? layout.bounds[i] : Rect{});
  writer.u16(static_cast<uint32_t>(layout.kerning.size()));
  for (const KerningPair& pair : layout.kerning) {
    if (wideCodes) {
      writer.u16(pair.code1);
      writer.u16(pair.code2);
    } else {
      writer.u8(pair.code1);
      writer.u8(pair.code2);
    }
    writer.s16(pair.adjustment);
  }
}

}  // namespace

// Every version but 1 takes the version 2 path. The swfVersion matters only there, since version 1
// has no name to decode.
DefineFont readDefineFont(BitReader& reader, uint8_t fontVersion, uint8_t swfVersion) {
  if (fontVersion == 1) return readDefineFont1(reader);
  return readDefineFont2(reader, fontVersion, swfVersion);
}

void writeDefineFont(BitWriter& writer, const DefineFont& font, uint8_t swfVersion) {
  if (font.version == 1) {
    writeDefineFont1(writer, font);
  } else {
    writeDefineFont2(writer, font, swfVersion);
  }
}

// The flag bits differ from those of DefineFont2, so the two sets of masks cannot be shared:
// shiftJis is 0x10 here and 0x40 there.
DefineFontInfo readDefineFontInfo(BitReader& reader, uint8_t infoVersion, uint8_t swfVersion) {
  DefineFontInfo info;
  info.version = infoVersion;
  info.fontId = reader.u16();
  info.name = readFontName(reader, swfVersion);
  uint8_t flags = reader.u8();
  info.smallText = flags & 0x20;
  info.shiftJis = flags & 0x10;
  info.ansi = flags & 0x08;
  info.italic = flags & 0x04;
  info.bold = flags & 0x02;
  // Version 2 codes are two bytes wide even when the flag bit is clear.
  info.wideCodes = (flags & 0x01) || infoVersion >= 2;
  if (infoVersion >= 2) info.languageCode = reader.u8();
  // No count is stored, so the codes run to the end of the record. With wide codes a single
  // leftover byte is not read: 5 remaining bytes give two codes.
  while (reader.remaining() >= (info.wideCodes ? 2u : 1u)) {
    info.codes.push_back(info.wideCodes ? reader.u16() : reader.u8());
  }
  return info;
}

// Applies the same version 2 rule for wide codes as the reader, so the flag and the width of the
// codes agree even if the struct's field was left false.
void writeDefineFontInfo(BitWriter& writer, const DefineFontInfo& info, uint8_t swfVersion) {
  bool wideCodes = info.wideCodes || info.version >= 2;
  writer.u16(info.fontId);
  writeFontName(writer, info.name, swfVersion);
  writer.u8((info.smallText ? 0x20 : 0) | (info.shiftJis ? 0x10 : 0) | (info.ansi ? 0x08 : 0) |
            (info.italic ? 0x04 : 0) | (info.bold ? 0x02 : 0) | (wideCodes ? 0x01 : 0));
  if (info.version >= 2) writer.u8(info.languageCode);
  for (uint16_t code : info.codes) {
    if (wideCodes) {
      writer.u16(code);
    } else {
      writer.u8(code);
    }
  }
}

DefineText readDefineText(BitReader& reader, uint8_t textVersion) {
  DefineText text;
  text.version = textVersion;
  text.id = reader.u16();
  text.bounds = reader.rect();
  text.matrix = reader.matrix();
  // These two widths are stored once and apply to the glyph entries of every record in the tag.
  unsigned glyphBits = reader.u8();
  unsigned advanceBits = reader.u8();
  // Records end with a zero byte; some tools end the tag without it.
  while (!reader.atEnd()) {
    uint8_t flags = reader.u8();
    if (flags == 0) break;
    TextRecord record;
    if (flags & 0x08) record.fontId = reader.u16();
    if (flags & 0x04) record.color = textVersion >= 2 ? reader.rgba() : reader.rgb();
    // The stored order does not follow the bit order: x comes before y although its bit is lower,
    // and the height comes after both although the font bit announces it.
    if (flags & 0x01) record.xOffset = reader.s16();
    if (flags & 0x02) record.yOffset = reader.s16();
    if (flags & 0x08) record.height = reader.u16();
    size_t count = reader.u8();
    // Entries of zero bits would let a byte stand for hundreds of glyphs:
    // each is counted as at least one bit against what is left.
    size_t entryBits = std::max(1u, glyphBits + advanceBits);
    // Rounds the bits up to whole bytes: 3 glyphs of 11 bits are 33 bits and need 5 bytes.
    reader.requireRoomFor((count * entryBits + 7) / 8, 1, "bytes of glyph entries");
    for (size_t i = 0; i < count; ++i) {
      GlyphEntry glyph;
      glyph.index = reader.ub(glyphBits);
      glyph.advance = reader.sb(advanceBits);
      record.glyphs.push_back(glyph);
    }
    // Entries are packed without padding, but the next record's flags start on a byte boundary.
    reader.align();
    text.records.push_back(std::move(record));
  }
  return text;
}

// Goes over all records twice, because the bit widths precede the first record and must suit the
// largest index and advance in any of them.
void writeDefineText(BitWriter& writer, const DefineText& text) {
  // At least one bit per entry, as the reader counts them.
  unsigned glyphBits = 1;
  unsigned advanceBits = 0;
  for (const TextRecord& record : text.records) {
    for (const GlyphEntry& glyph : record.glyphs) {
      glyphBits = std::max(glyphBits, BitWriter::unsignedBits(glyph.index));
      advanceBits = std::max(advanceBits, BitWriter::signedBits(glyph.advance));
    }
  }
  writer.u16(text.id);
  writer.rect(text.bounds);
  writer.matrix(text.matrix);
  writer.u8(glyphBits);
  writer.u8(advanceBits);
  for (const TextRecord& record : text.records) {
    // A record holds at most 255 glyphs; longer runs continue in further
    // records that keep the pen where it is.
    size_t start = 0;
    // The body runs at least once, so a record without glyphs still writes its font, colour and
    // offsets. A run of 600 glyphs becomes records of 255, 255 and 90.
    do {
      size_t count = std::min<size_t>(record.glyphs.size() - start, 255);
      bool first = start == 0;
      // The top bit keeps the flags from being zero. A continuation sets no other bit, and without
      // this one the reader would take it for the end of the records.
      writer.u8(0x80 | (first && record.fontId ? 0x08 : 0) | (first && record.color ? 0x04 : 0) |
                (first && record.yOffset ? 0x02 : 0) | (first && record.xOffset ? 0x01 : 0));
      if (first && record.fontId) writer.u16(*record.fontId);
      if (first && record.color) {
        if (text.version >= 2) {
          writer.rgba(*record.color);
        } else {
          writer.rgb(*record.color);
        }
      }
      if (first && record.xOffset) writer.s16(*record.xOffset);
      if (first && record.yOffset) writer.s16(*record.yOffset);
      // Depends on fontId, as in the reader; a height set without a font is not written.
      if (first && record.fontId) writer.u16(record.height);
      writer.u8(static_cast<uint32_t>(count));
      for (size_t i = start; i < start + count; ++i) {
        writer.ub(glyphBits, record.glyphs[i].index);
        writer.sb(advanceBits, record.glyphs[i].advance);
      }
      writer.align();
      start += count;
    } while (start < record.glyphs.size());
  }
  writer.u8(0);
}

// Two flag bytes come first and tell which optional fields follow. Those fields have a fixed
// order, so each test below must stay in its place.
DefineEditText readDefineEditText(BitReader& reader, uint8_t swfVersion) {
  DefineEditText text;
  text.id = reader.u16();
  text.bounds = reader.rect();
  uint8_t first = reader.u8();
  uint8_t second = reader.u8();
  bool hasText = first & 0x80;
  text.wordWrap = first & 0x40;
  text.multiline = first & 0x20;
  text.password = first & 0x10;
  text.readOnly = first & 0x08;
  bool hasTextColor = first & 0x04;
  bool hasMaxLength = first & 0x02;
  bool hasFont = first & 0x01;
  bool hasFontClass = second & 0x80;
  text.autoSize = second & 0x40;
  bool hasLayout = second & 0x20;
  text.noSelect = second & 0x10;
  text.border = second & 0x08;
  text.wasStatic = second & 0x04;
  text.html = second & 0x02;
  text.useOutlines = second & 0x01;
  if (hasFont) text.fontId = reader.u16();
  if (hasFontClass) text.fontClass = readString(reader, swfVersion);
  // One height serves both ways of naming the font, and is stored once even if both are present.
  if (hasFont || hasFontClass) text.fontHeight = reader.u16();
  if (hasTextColor) text.textColor = reader.rgba();
  if (hasMaxLength) text.maxLength = reader.u16();
  if (hasLayout) {
    EditTextLayout layout;
    // The byte is not checked against the named values, so a number above 3 is kept and written
    // back unchanged.
    layout.align = static_cast<TextAlign>(reader.u8());
    layout.leftMargin = reader.u16();
    layout.rightMargin = reader.u16();
    layout.indent = reader.u16();
    layout.leading = reader.s16();
    text.layout = layout;
  }
  // Has no flag and is stored even when empty, unlike the initial text after it.
  text.variableName = readString(reader, swfVersion);
  if (hasText) text.initialText = readString(reader, swfVersion);
  return text;
}

// The presence bits come from the optionals themselves, so a bit and its field cannot disagree. An
// optional that holds an empty string still counts as present.
void writeDefineEditText(BitWriter& writer, const DefineEditText& text, uint8_t swfVersion) {
  writer.u16(text.id);
  writer.rect(text.bounds);
  writer.u8((text.initialText ? 0x80 : 0) | (text.wordWrap ? 0x40 : 0) | (text.multiline ? 0x20 : 0) |
            (text.password ? 0x10 : 0) | (text.readOnly ? 0x08 : 0) | (text.textColor ? 0x04 : 0) |
            (text.maxLength ? 0x02 : 0) | (text.fontId ? 0x01 : 0));
  writer.u8((text.fontClass ? 0x80 : 0) | (text.autoSize ? 0x40 : 0) | (text.layout ? 0x20 : 0) |
            (text.noSelect ? 0x10 : 0) | (text.border ? 0x08 : 0) | (text.wasStatic ? 0x04 : 0) |
            (text.html ? 0x02 : 0) | (text.useOutlines ? 0x01 : 0));
  if (text.fontId) writer.u16(*text.fontId);
  if (text.fontClass) writeString(writer, *text.fontClass, swfVersion);
  if (text.fontId || text.fontClass) writer.u16(text.fontHeight);
  if (text.textColor) writer.rgba(*text.textColor);
  if (text.maxLength) writer.u16(*text.maxLength);
  if (text.layout) {
    writer.u8(static_cast<uint8_t>(text.layout->align));
    writer.u16(text.layout->leftMargin);
    writer.u16(text.layout->rightMargin);
    writer.u16(text.layout->indent);
    writer.s16(text.layout->leading);
  }
  writeString(writer, text.variableName, swfVersion);
  if (text.initialText) writeString(writer, *text.initialText, swfVersion);
}

}  // namespace orv::swf::codec
