/*
 * Converts between plain, quoted and array texts. Array building strips the outer quotes before it
 * splits, so "a,b" in quotes, cut at the comma, gives ["a","b"] with no stray quote tokens at the
 * ends.
 */
#include "bridge/ResultHelpers.h"

#include "bridge/TextHelpers.h"
#include "util/text/Number.h"

namespace orv::bridge {
namespace {

constexpr std::u16string_view kQuoteToken = u"@q@";

bool isQuoted(std::u16string_view text) {
  return !text.empty() && text.front() == u'"' && text.back() == u'"';
}

}  // namespace

std::u16string toArrayResult(std::u16string_view text, std::u16string_view separator) {
  // Only a text without characters gives an empty array; a bare pair of quotes strips to an empty
  // text, which splits into one empty piece and gives [""].
  if (text.empty()) return u"[]";
  std::u16string result = u"[";
  const ArgList pieces = splitText(stripQuotes(text), separator);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) result += u',';
    std::u16string piece = pieces[i];
    replaceAll(piece, u"\"", kQuoteToken);
    result += u'"';
    result += piece;
    result += u'"';
  }
  result += u']';
  return result;
}

std::u16string stripQuotes(std::u16string_view text) {
  if (!isQuoted(text)) return std::u16string(text);
  // Here one quote is both front and back, and size() - 2 would wrap around.
  if (text.size() == 1) return {};
  return std::u16string(text.substr(1, text.size() - 2));
}

std::u16string quoteInner(std::u16string_view text) {
  std::u16string result(text);
  if (isQuoted(text)) replaceAll(result, u"\"", kQuoteToken);
  return result;
}

std::u16string intResult(std::int32_t value) { return text::formatInt(value); }

}  // namespace orv::bridge
