#include "bridge/WireFormat.h"

#include <algorithm>

#include "bridge/TextHelpers.h"

namespace orv::bridge {
namespace {

constexpr std::u16string_view kQuotEntity = u"&quot;";

// The content of the element that opens at or after `from`; `end` is set
// after its closing tag. Empty, with `end` at npos, when either tag is
// missing.
std::u16string_view stringElement(std::u16string_view request, std::size_t from, std::size_t& end) {
  end = std::u16string_view::npos;
  const std::size_t open = request.find(kStringOpen, from);
  if (open == std::u16string_view::npos) return {};
  const std::size_t contentStart = open + kStringOpen.size();
  const std::size_t close = request.find(kStringClose, contentStart);
  if (close == std::u16string_view::npos) return {};
  end = close + kStringClose.size();
  return request.substr(contentStart, close - contentStart);
}

}  // namespace

void unescapeArgument(std::u16string& piece) {
  replaceAll(piece, u"&apos;", u"'");
  replaceAll(piece, u"@co@", u",");
  replaceAll(piece, u"@dq@", u"\"");
  replaceAll(piece, u"@q@c@q@", u"\"c\"");
  replaceAll(piece, u"@c@q@c@", u"\",\"");
  replaceAll(piece, u"@c@", u",");
  replaceAll(piece, u"@q@", u"\"");
  replaceAll(piece, u"\\\"", u"");
  replaceAll(piece, u"&lt;", u"<");
  replaceAll(piece, u"&gt;", u">");
  replaceAll(piece, u"@amp@", u"&");
}

FlashCallRequest parseFlashCall(std::u16string_view request) {
  FlashCallRequest parts;
  const std::size_t firstQuote = request.find(u'"');
  if (firstQuote != std::u16string_view::npos) {
    const std::size_t secondQuote = request.find(u'"', firstQuote + 1);
    if (secondQuote != std::u16string_view::npos) {
      parts.command = request.substr(firstQuote + 1, secondQuote - firstQuote - 1);
    }
  }
  std::size_t afterFormId = 0;
  parts.formId = stringElement(request, 0, afterFormId);
  if (afterFormId != std::u16string_view::npos) {
    std::size_t afterBlock = 0;
    parts.argumentBlock = stringElement(request, afterFormId, afterBlock);
  }
  return parts;
}

std::u16string wrapReply(std::u16string_view encodedResult) {
  std::u16string reply;
  reply.reserve(kStringOpen.size() + encodedResult.size() + kStringClose.size());
  reply.append(kStringOpen).append(encodedResult).append(kStringClose);
  return reply;
}

ArgList parseArgumentBlock(std::u16string_view block) {
  std::size_t marker = block.find(kEscapedArgumentMarker);
  std::size_t markerLength = kEscapedArgumentMarker.size();
  if (marker == std::u16string_view::npos) {
    marker = block.find(kArgumentMarker);
    markerLength = kArgumentMarker.size();
  }
  if (marker == std::u16string_view::npos) return {};

  // One walk does what the steps do in turn: "&quot;" is dropped wherever a
  // left-to-right search would find it (it holds no comma, so it never spans
  // two pieces), the list is cut at every comma, and only pieces that hold a
  // character of some escape token go through the unescaping.
  const std::u16string_view list = block.substr(marker + markerLength);
  ArgList arguments;
  arguments.reserve(static_cast<std::size_t>(std::count(list.begin(), list.end(), u',')) + 1);
  std::u16string piece;
  bool hasEscapes = false;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    const bool atEnd = i == list.size();
    const bool atComma = !atEnd && list[i] == u',';
    const bool atQuot =
        !atEnd && list[i] == u'&' && list.substr(i, kQuotEntity.size()) == kQuotEntity;
    if (!atEnd && !atComma && !atQuot) {
      hasEscapes = hasEscapes || list[i] == u'&' || list[i] == u'@' || list[i] == u'\\';
      continue;
    }
    piece.append(list.substr(runStart, i - runStart));
    if (atQuot) {
      i += kQuotEntity.size() - 1;
      runStart = i + 1;
      continue;
    }
    if (hasEscapes) unescapeArgument(piece);
    arguments.push_back(std::move(piece));
    piece.clear();
    hasEscapes = false;
    runStart = i + 1;
  }
  return arguments;
}

void appendEncodedResult(std::u16string& out, std::u16string_view text) {
  std::u16string_view inner = text;
  bool quoteInFront = false;
  bool quoteAtEnd = false;
  if (!inner.empty() && inner.front() == u'"') {
    inner.remove_prefix(1);
    quoteInFront = true;
  }
  if (!inner.empty() && inner.back() == u'"') {
    inner.remove_suffix(1);
    quoteAtEnd = true;
  }
  // The removed quotes come back as "&quot;", which starts with '&' and ends
  // with ';', so the array test looks at those characters when they are
  // there, as it would on the rebuilt text.
  const bool looksLikeArray = (!quoteInFront && !inner.empty() && inner.front() == u'[') ||
                              (!quoteAtEnd && !inner.empty() && inner.back() == u']');
  const std::u16string_view innerQuote = looksLikeArray ? kQuotEntity : u"@q@";

  out.reserve(out.size() + text.size() + 16);
  if (quoteInFront) out.append(kQuotEntity);
  // The inner quotes become "@q@" (unless the text is an array) before the
  // markup pass; the entities that pass writes hold none of the characters
  // it replaces, so one walk gives the same text as the four replacements in
  // turn.
  std::size_t plainStart = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    std::u16string_view entity;
    switch (inner[i]) {
      case u'<':
        entity = u"&lt;";
        break;
      case u'>':
        entity = u"&gt;";
        break;
      case u'"':
        entity = innerQuote;
        break;
      case u'\\':
        entity = u"\\\\";
        break;
      default:
        continue;
    }
    out.append(inner.substr(plainStart, i - plainStart)).append(entity);
    plainStart = i + 1;
  }
  out.append(inner.substr(plainStart));
  if (quoteAtEnd) out.append(kQuotEntity);
}

std::u16string encodeResult(std::u16string_view text) {
  std::u16string encoded;
  appendEncodedResult(encoded, text);
  return encoded;
}

}  // namespace orv::bridge
