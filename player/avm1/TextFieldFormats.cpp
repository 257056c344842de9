#include "player/avm1/TextFieldFormats.h"

#include <algorithm>

namespace avm1 {

void TextFieldFormats::fit(std::size_t length) {
  // Characters added at the end continue the format of the last one.
  const TextFormatValues& tail = perCharacter_.empty() ? newFormat_ : perCharacter_.back();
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

void TextFieldFormats::applyTo(std::size_t begin, std::size_t end, const TextFormatValues& format) {
  end = std::min(end, perCharacter_.size());
  for (std::size_t i = begin; i < end; ++i) perCharacter_[i].apply(format);
}

}  // namespace avm1
