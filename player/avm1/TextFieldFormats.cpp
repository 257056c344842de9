/*
 * Keeps one format for each UTF-16 code unit of a text that it does not hold, and one more for
 * text to come. Callers pass in the text or its length, and have to call fit, reset or assign
 * after the text changes so that positions agree again. Ranges are cut to the formats present, and
 * an empty one changes nothing. Layout such as alignment and margins is spread over whole
 * paragraphs, which end with a carriage return, both when a format is applied and when parsed
 * formats are assigned.
 */
#include "player/avm1/TextFieldFormats.h"

#include <algorithm>

namespace avm1 {

void TextFieldFormats::fit(std::size_t length) {
  // Characters added at the end continue the format of the last one.
  const TextFormatValues& tail = perCharacter_.empty() ? newFormat_ : perCharacter_.back();
  // The fill value is a separate copy because tail may refer to an element of the very vector
  // being resized. A shorter length drops formats from the end.
  perCharacter_.resize(length, TextFormatValues(tail));
}

void TextFieldFormats::reset(std::size_t length) {
  perCharacter_.assign(length, newFormat_);
}

TextFormatValues TextFieldFormats::formatOf(std::size_t begin, std::size_t end) const {
  end = std::min(end, perCharacter_.size());
  if (begin >= end) return newFormat_;
  TextFormatValues common = perCharacter_[begin];
  for (std::size_t i = begin + 1; i < end; ++i) common.intersect(perCharacter_[i]);
  return common;
}

namespace {

// The properties that belong to a whole paragraph rather than a character.
TextFormatValues paragraphPart(const TextFormatValues& f) {
  // Character properties stay unset in the result, so applying it leaves fonts and colours alone.
  TextFormatValues p;
  p.align = f.align;
  p.leftMargin = f.leftMargin;
  p.rightMargin = f.rightMargin;
  p.indent = f.indent;
  p.leading = f.leading;
  p.blockIndent = f.blockIndent;
  p.tabStops = f.tabStops;
  p.bullet = f.bullet;
  return p;
}

// The paragraph around position i: from after the previous CR to its own
// CR, included.
std::size_t paragraphStart(const std::u16string& text, std::size_t i) {
  while (i > 0 && text[i - 1] != u'\r') --i;
  return i;
}
// A position on the CR belongs to the paragraph that CR closes. In "ab\rcd", positions 0 to 2 give
// 3, and positions 3 and 4 give 5.
std::size_t paragraphEnd(const std::u16string& text, std::size_t i) {
  const std::size_t cr = text.find(u'\r', i);
  return cr == std::u16string::npos ? text.size() : cr + 1;
}

}  // namespace

void TextFieldFormats::applyTo(const std::u16string& text, std::size_t begin, std::size_t end,
                               const TextFormatValues& format) {
  end = std::min(end, perCharacter_.size());
  if (begin >= end) return;
  for (std::size_t i = begin; i < end; ++i) perCharacter_[i].apply(format);
  const TextFormatValues layout = paragraphPart(format);
  // The search starts at the last character inside the range. For [0, 3) in "ab\rcd", end - 1 is
  // the CR and the layout stops at 3; starting from end would pull in the second paragraph too.
  const std::size_t last = std::min(paragraphEnd(text, end - 1), perCharacter_.size());
  for (std::size_t i = paragraphStart(text, begin); i < last; ++i) perCharacter_[i].apply(layout);
}

void TextFieldFormats::assign(const std::u16string& text,
                              std::vector<TextFormatValues> perCharacter) {
  perCharacter_ = std::move(perCharacter);
  // The text and the formats may differ in length, so only the part they share is walked. Each
  // round moves on by at least one character, because a paragraph end lies after its start.
  const std::size_t length = std::min(text.size(), perCharacter_.size());
  for (std::size_t start = 0; start < length;) {
    const std::size_t end = std::min(paragraphEnd(text, start), length);
    const TextFormatValues layout = paragraphPart(perCharacter_[start]);
    for (std::size_t i = start; i < end; ++i) perCharacter_[i].apply(layout);
    start = end;
  }
}

}  // namespace avm1
