#pragma once
// The format of every character of a text field, and the format text typed
// or assigned later gets. The text itself lives with the field; the formats
// follow its length, new characters taking the new-text format.
#include <cstddef>
#include <string>
#include <vector>

#include "player/avm1/TextFormatValues.h"

namespace avm1 {

class TextFieldFormats {
 public:
  explicit TextFieldFormats(TextFormatValues initial = defaultTextFormat())
      : newFormat_(std::move(initial)) {}

  // Matches the formats to a text of `length` characters.
  void fit(std::size_t length);
  // All characters replaced: each gets the new-text format.
  void reset(std::size_t length);
  // What the characters in [begin, end) have in common; the new-text format
  // for an empty range.
  TextFormatValues formatOf(std::size_t begin, std::size_t end) const;
  // Applies the set properties of `format` to the characters in [begin, end)
  // of `text`; its paragraph properties go to the whole paragraphs touched.
  void applyTo(const std::u16string& text, std::size_t begin, std::size_t end,
               const TextFormatValues& format);
  // Sets the format of each character, as parsed markup gives it; each
  // paragraph takes the layout of its first character.
  void assign(const std::u16string& text, std::vector<TextFormatValues> perCharacter);

  const TextFormatValues& newFormat() const { return newFormat_; }
  void applyToNew(const TextFormatValues& format) { newFormat_.apply(format); }
  const std::vector<TextFormatValues>& perCharacter() const { return perCharacter_; }

 private:
  std::vector<TextFormatValues> perCharacter_;
  TextFormatValues newFormat_;
};

}  // namespace avm1
