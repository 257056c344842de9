#pragma once

#include <orv/ArgList.h>

#include <string>
#include <string_view>

namespace orv::bridge {

// Replaces every occurrence of `from` (never empty) left to right. Searching
// resumes after the inserted text, so a replacement is never matched again.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);
// The same, into a new text.
std::u16string replacedAll(std::u16string_view text, std::u16string_view from,
                           std::u16string_view to);

// Cuts the text at every separator, keeping empty pieces: an empty text gives
// one empty piece, a trailing separator a trailing empty piece. An empty
// separator keeps the whole text as one piece.
ArgList splitText(std::u16string_view text, std::u16string_view separator);

// The items with the separator between neighbours; no items give "".
std::u16string joinText(const ArgList& items, std::u16string_view separator);

}  // namespace orv::bridge
