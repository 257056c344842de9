#pragma once
// A text field's HTML: the markup a script assigns becomes text with a
// format per character, and formatted text is written back as the markup
// the player reports (paragraphs, font runs and style tags, upper case).
#include <string>
#include <string_view>
#include <vector>

#include "player/avm1/TextFormatValues.h"

namespace avm1 {

struct FormattedText {
  std::u16string text;
  std::vector<TextFormatValues> formats;  // one per character of text
};

struct HtmlReading {
  // A multiline field ends each paragraph and <br> with a break; a
  // single-line one runs them together.
  bool multiline = false;
  // Line ends in the markup are breaks from SWF 8 on and vanish before.
  int swfVersion = 8;
  // Runs of spaces, tabs and line ends become one space, none at the
  // start of the text or of a line.
  bool condenseWhite = false;
};

// Unknown tags are skipped, unclosed ones end with the text; `base` is the
// format of text outside any tag.
FormattedText parseHtml(std::u16string_view html, const TextFormatValues& base,
                        const HtmlReading& reading);

// The markup for the text with its formats (formats.size() == text.size());
// an empty text has none.
std::u16string writeHtml(const FormattedText& text);

}  // namespace avm1
