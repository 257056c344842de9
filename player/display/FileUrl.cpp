#include "player/display/FileUrl.h"

#include "player/display/Names.h"
#include "util/text/Utf8.h"

namespace orv::display {
namespace {

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isSlash(char16_t c) { return c == u'/' || c == u'\\'; }

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// %-escapes carry UTF-8 bytes; a broken escape stays as written.
std::u16string unescape(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      bytes += text::utf16ToUtf8(text.substr(i, 1));
    }
  }
  return text::utf8ToUtf16(bytes);
}

bool hasDrive(std::u16string_view s) {
  return s.size() >= 2 && isLetter(s[0]) && (s[1] == u':' || s[1] == u'|') &&
         (s.size() == 2 || isSlash(s[2]));
}

// "http:", "file:" and the like; a single letter before ':' is a drive.
bool hasScheme(std::u16string_view url) {
  const size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = url[i];
    if (!isLetter(c) && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
      return false;
  }
  return true;
}

}  // namespace

bool isFileUrl(std::u16string_view url) {
  static constexpr std::u16string_view scheme = u"file:";
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (lowerAscii(url[i]) != scheme[i]) return false;
  return true;
}

std::optional<std::u16string> fileUrlToPath(std::u16string_view url, PathStyle style) {
  if (!isFileUrl(url)) return std::nullopt;
  // A query a movie added for its own use names no part of the file; an
  // escaped "?" in a file name stays.
  std::u16string_view raw = url.substr(5);
  raw = raw.substr(0, raw.find(u'?'));
  std::u16string rest = unescape(raw);
  size_t i = 0;
  while (i < rest.size() && isSlash(rest[i])) ++i;
  const size_t slashes = i;
  std::u16string body = rest.substr(i);
  if (style == PathStyle::Windows) {
    std::u16string out;
    if (hasDrive(body)) {
      out = {body[0], u':'};
      body = body.substr(2);
    } else if (slashes == 2) {
      out = u"\\\\";  // file://server/share: a UNC path
    } else {
      out = u"\\";
    }
    size_t start = 0;
    while (start < body.size() && isSlash(body[start])) ++start;
    if (!out.empty() && out.back() == u':') out.push_back(u'\\');
    for (size_t k = start; k < body.size(); ++k) out.push_back(isSlash(body[k]) ? u'\\' : body[k]);
    return out;
  }
  std::u16string out = u"/";
  for (char16_t c : body) out.push_back(c == u'\\' ? u'/' : c);
  return out;
}

std::u16string pathToFileUrl(std::u16string_view path, PathStyle style) {
  std::u16string out = u"file://";
  std::u16string_view rest = path;
  if (style == PathStyle::Windows && hasDrive(rest)) {
    out += u'/';
    out += rest[0];
    out += u'|';
    rest = rest.substr(2);
  } else if (style == PathStyle::Windows && rest.size() >= 2 && isSlash(rest[0]) && isSlash(rest[1])) {
    rest = rest.substr(1);  // \\server\share becomes file://server/share
  } else if (rest.empty() || !isSlash(rest[0])) {
    out += u'/';
  }
  static constexpr char16_t hex[] = u"0123456789ABCDEF";
  for (char16_t c : rest) {
    if (c == u'\\' && style == PathStyle::Windows) c = u'/';
    if (c == u'%' || c == u' ' || c == u'#' || c == u'?') {
      out += u'%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string resolveUrl(std::u16string_view base, std::u16string_view url, PathStyle style) {
  if (url.empty()) return std::u16string(base);
  if (hasScheme(url)) return std::u16string(url);
  if (hasDrive(url) || (url.size() >= 2 && isSlash(url[0]) && isSlash(url[1])))
    return pathToFileUrl(url, PathStyle::Windows);
  if (base.empty()) {
    if (isSlash(url[0]) && style == PathStyle::Posix) return pathToFileUrl(url, style);
    return std::u16string(url);
  }
  if (isSlash(url[0])) {
    // From the root of the base: keep its scheme and authority or drive.
    if (isFileUrl(base)) {
      auto basePath = fileUrlToPath(base, style).value_or(u"");
      if (style == PathStyle::Windows && hasDrive(basePath))
        return pathToFileUrl(basePath.substr(0, 2) + std::u16string(url), style);
      return pathToFileUrl(url, style);
    }
    const size_t scheme = base.find(u"://");
    const size_t host = scheme == std::u16string_view::npos ? 0 : base.find(u'/', scheme + 3);
    return std::u16string(base.substr(0, host == std::u16string_view::npos ? base.size() : host)) +
           std::u16string(url);
  }
  size_t cut = base.find_last_of(u"/\\");
  const size_t query = base.find_first_of(u"?#");
  if (query != std::u16string_view::npos && cut != std::u16string_view::npos && cut > query)
    cut = base.find_last_of(u"/\\", query);
  std::u16string joined =
      cut == std::u16string_view::npos ? std::u16string() : std::u16string(base.substr(0, cut + 1));
  joined += url;
  return joined;
}

}  // namespace orv::display
