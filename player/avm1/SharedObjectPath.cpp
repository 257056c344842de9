#include "player/avm1/SharedObjectPath.h"

#include <vector>

namespace avm1 {

namespace {

using Segments = std::vector<std::u16string>;

Segments split(std::u16string_view text) {
  Segments out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'/', start);
    if (end == std::u16string_view::npos) end = text.size();
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// One folder or file name that is a plain name on every system: not "." or
// "..", nothing a drive, a separator or a device name could hide in.
bool safeSegment(const std::u16string& segment) {
  if (segment.empty() || segment == u"." || segment == u"..") return false;
  if (segment.size() > 200) return false;
  for (char16_t c : segment) {
    if (c < 0x20 || c == 0x7f) return false;
    if (std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
  }
  // Windows drops trailing dots and spaces, which would make two names one.
  return segment.back() != u'.' && segment.back() != u' ';
}

bool nameCharacterAllowed(char16_t c) {
  return std::u16string_view(u"~%&\\;:\"',<>?# ").find(c) == std::u16string_view::npos;
}

// The domain and path segments of a movie's URL: "file:///C|/games/a.swf"
// gives "localhost", "C", "games", "a.swf".
Segments urlSegments(std::u16string_view url) {
  std::u16string_view rest = url.substr(0, url.find_first_of(u"?#"));
  std::u16string domain = u"localhost";
  if (std::size_t scheme = rest.find(u"://"); scheme != std::u16string_view::npos) {
    rest = rest.substr(scheme + 3);
    std::size_t slash = rest.find(u'/');
    std::u16string_view host = rest.substr(0, slash);
    if (!host.empty()) domain = std::u16string(host);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash);
  }
  Segments out{domain};
  for (std::u16string& segment : split(rest)) {
    if (segment.empty()) continue;
    // A drive written "C|" or "C:" keeps only its letter.
    if (segment.size() == 2 && (segment[1] == u'|' || segment[1] == u':')) segment.resize(1);
    out.push_back(std::move(segment));
  }
  return out;
}

}  // namespace

std::optional<std::u16string> sharedObjectFile(std::u16string_view movieUrl, std::u16string_view name,
                                               std::optional<std::u16string_view> localPath) {
  if (name.empty()) return std::nullopt;
  for (char16_t c : name)
    if (!nameCharacterAllowed(c)) return std::nullopt;
  Segments nameParts = split(name);

  Segments movie = urlSegments(movieUrl);
  Segments place{movie.front()};
  if (!localPath) {
    place = movie;
  } else {
    if (localPath->empty() || localPath->front() != u'/') return std::nullopt;
    Segments given = urlSegments(std::u16string(u"file://") + std::u16string(*localPath));
    // It must lead the movie's own path, part for part.
    if (given.size() > movie.size()) return std::nullopt;
    for (std::size_t i = 1; i < given.size(); ++i)
      if (given[i] != movie[i]) return std::nullopt;
    place.assign(movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(given.size()));
  }

  std::u16string file;
  for (const std::u16string& segment : place) {
    if (!safeSegment(segment)) return std::nullopt;
    file += segment + u'/';
  }
  for (std::size_t i = 0; i < nameParts.size(); ++i) {
    if (!safeSegment(nameParts[i])) return std::nullopt;
    file += nameParts[i];
    file += i + 1 < nameParts.size() ? u"/" : u".sol";
  }
  return file;
}

}  // namespace avm1
