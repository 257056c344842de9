#include "bridge/TextHelpers.h"

namespace orv::bridge {

std::u16string replacedAll(std::u16string_view text, std::u16string_view from,
                           std::u16string_view to) {
  std::size_t found = text.find(from);
  if (found == std::u16string_view::npos) return std::u16string(text);
  // One pass into a new buffer: the same result as replacing in place and
  // searching on after the inserted text, without moving the tail each time.
  std::u16string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  do {
    result.append(text.substr(copied, found - copied)).append(to);
    copied = found + from.size();
    found = text.find(from, copied);
  } while (found != std::u16string_view::npos);
  result.append(text.substr(copied));
  return result;
}

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  if (text.find(from) == std::u16string::npos) return;
  text = replacedAll(text, from, to);
}

ArgList splitText(std::u16string_view text, std::u16string_view separator) {
  ArgList pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  // Counting first spares the list its regrowth; requests are short.
  std::size_t count = 1;
  for (std::size_t at = text.find(separator); at != std::u16string_view::npos;
       at = text.find(separator, at + separator.size())) {
    ++count;
  }
  pieces.reserve(count);
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::u16string_view::npos;
       found = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::u16string joinText(const ArgList& items, std::u16string_view separator) {
  std::u16string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined.append(separator);
    joined.append(items[i]);
  }
  return joined;
}

}  // namespace orv::bridge
