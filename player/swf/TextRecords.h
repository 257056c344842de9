/*
 * Plain value types for the font and text records of a movie, holding the decoded fields without
 * any parsing or checks. Optionals stand for fields that a record may leave out, so an absent
 * value stays distinct from a zero or empty one. Comparison is by value through all nested lists,
 * which lets a record be compared with a copy that was written and read back.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/swf/ShapeRecords.h"
#include "player/swf/Types.h"

namespace orv::swf {

// The codes are character codes as in the font's code table, stored in one or two bytes depending
// on the font's wideCodes.
struct KerningPair {
  uint16_t code1 = 0;
  uint16_t code2 = 0;
  int16_t adjustment = 0;
  bool operator==(const KerningPair&) const = default;
};

// The two per-glyph lists follow the order of DefineFont::glyphs. Nothing here enforces their
// length; the font writer fills gaps with zeros and ignores extra entries.
struct FontLayout {
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t leading = 0;
  std::vector<int16_t> advances;  // one per glyph
  std::vector<Rect> bounds;       // one per glyph
  std::vector<KerningPair> kerning;
  bool operator==(const FontLayout&) const = default;
};

// DefineFont (version 1: glyph shapes only; the names and codes come from a
// DefineFontInfo) and DefineFont2/3. Version 3 glyphs are in 1/20 units.
struct DefineFont {
  uint8_t version = 1;  // 1, 2 or 3
  uint16_t id = 0;
  std::vector<ShapeEdges> glyphs;
  // Versions 2 and 3:
  std::u16string name;
  bool bold = false;
  bool italic = false;
  bool smallText = false;
  bool shiftJis = false;
  bool ansi = false;
  // Has to be true for codes above 255 in version 2. Version 3 is written with wide codes either
  // way.
  bool wideCodes = true;
  uint8_t languageCode = 0;
  std::vector<uint16_t> codes;  // one per glyph
  // Empty when the font has no metrics; its presence sets the layout flag on writing.
  std::optional<FontLayout> layout;
  bool operator==(const DefineFont&) const = default;
};

struct DefineFontInfo {
  uint8_t version = 1;  // 1 or 2
  uint16_t fontId = 0;
  std::u16string name;
  bool smallText = false;
  bool shiftJis = false;
  bool ansi = false;
  bool italic = false;
  bool bold = false;
  bool wideCodes = false;  // always true in version 2
  uint8_t languageCode = 0;  // version 2
  std::vector<uint16_t> codes;
  bool operator==(const DefineFontInfo&) const = default;
};

// Both fields are packed with widths shared by the whole DefineText, so one large value widens all
// its entries.
struct GlyphEntry {
  uint32_t index = 0;
  int32_t advance = 0;
  bool operator==(const GlyphEntry&) const = default;
};

// A field left empty is not stored with the record. Height has no optional of its own and counts
// only when fontId is set.
struct TextRecord {
  std::optional<uint16_t> fontId;  // with height
  uint16_t height = 0;
  std::optional<Rgba> color;
  std::optional<int16_t> xOffset;
  std::optional<int16_t> yOffset;
  std::vector<GlyphEntry> glyphs;
  bool operator==(const TextRecord&) const = default;
};

struct DefineText {
  uint8_t version = 1;  // 1 or 2 (2 has alpha in its colours)
  uint16_t id = 0;
  Rect bounds;
  Matrix matrix;
  std::vector<TextRecord> records;
  bool operator==(const DefineText&) const = default;
};

// The values are the bytes stored in the file, so they must not be renumbered.
enum class TextAlign : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct EditTextLayout {
  TextAlign align = TextAlign::Left;
  uint16_t leftMargin = 0;
  uint16_t rightMargin = 0;
  uint16_t indent = 0;
  int16_t leading = 0;
  bool operator==(const EditTextLayout&) const = default;
};

// The booleans map to single flag bits, while each optional maps to a flag bit and a field. A
// fontHeight is stored only if fontId or fontClass is set.
struct DefineEditText {
  uint16_t id = 0;
  Rect bounds;
  bool wordWrap = false;
  bool multiline = false;
  bool password = false;
  bool readOnly = false;
  bool autoSize = false;
  bool noSelect = false;
  bool border = false;
  bool wasStatic = false;
  bool html = false;
  bool useOutlines = false;
  std::optional<uint16_t> fontId;  // with fontHeight
  std::optional<std::u16string> fontClass;
  uint16_t fontHeight = 0;
  std::optional<Rgba> textColor;
  std::optional<uint16_t> maxLength;
  std::optional<EditTextLayout> layout;
  std::u16string variableName;
  std::optional<std::u16string> initialText;
  bool operator==(const DefineEditText&) const = default;
};

}  // namespace orv::swf
