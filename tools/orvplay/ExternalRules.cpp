/*
 * Reads a text of reply rules into a map and answers requests from it. Loading turns the file into
 * one text view, parsing fills the map with UTF-16 names and replies, and answering takes the
 * invoked name out of the request XML and looks it up. Rules must be loaded before the first
 * request, since a lookup without a match gives an empty reply.
 */
#include "tools/orvplay/ExternalRules.h"

#include <vector>

#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv::orvplay {

bool ExternalRules::load(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!file::readWholeFile(text::utf8ToUtf16(path), bytes)) {
    error = "cannot read " + path;
    return false;
  }
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool ExternalRules::parse(std::string_view text, std::string& error) {
  // Counts skipped lines too, so the number in an error matches what a text editor shows.
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The rest of the text is moved on before the line is looked at, so the `continue` below
    // cannot loop on the same line. A last line without a newline leaves the rest empty and ends
    // the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#') continue;
    line = line.substr(start);
    const size_t gap = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, gap);
    std::string_view reply;
    if (gap != std::string_view::npos) {
      reply = line.substr(gap);
      // When only blanks follow the name, the search gives npos; the minimum turns that into the
      // full length, which leaves an empty reply.
      reply.remove_prefix(std::min(reply.find_first_not_of(" \t"), reply.size()));
    }
    if (!reply.empty() && reply[0] != '<') {
      error = "line " + std::to_string(number) + ": the reply must be XML, as in <string>x</string>";
      return false;
    }
    // A name that appears twice keeps its later reply. Rules are stored as they are read, so those
    // before a faulty line remain in the map when parsing fails.
    replies_[text::utf8ToUtf16(name)] = text::utf8ToUtf16(reply);
  }
  return true;
}

// A request without a name, a name without a rule and a rule without a reply all give the same
// empty text.
std::u16string ExternalRules::answer(std::u16string_view requestXml) const {
  const auto name = invokedName(requestXml);
  if (!name) return {};
  auto found = replies_.find(*name);
  return found == replies_.end() ? std::u16string() : found->second;
}

std::optional<std::u16string> invokedName(std::u16string_view xml) {
  const size_t invoke = xml.find(u"<invoke");
  if (invoke == std::u16string_view::npos) return std::nullopt;
  const size_t attr = xml.find(u"name=\"", invoke);
  if (attr == std::u16string_view::npos) return std::nullopt;
  const size_t end = xml.find(u'"', attr + 6);
  if (end == std::u16string_view::npos) return std::nullopt;
  // Names are written with XML entities like any attribute.
  std::u16string raw(xml.substr(attr + 6, end - attr - 6));
  static const std::pair<std::u16string_view, char16_t> entities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
  std::u16string out;
  // Goes through the text once and steps over a replaced entity as a whole, so its result is not
  // decoded again: "&amp;lt;" gives "&lt;" and not "<". An unknown entity is copied character by
  // character.
  for (size_t i = 0; i < raw.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : entities) {
      if (raw.compare(i, entity.size(), entity) == 0) {
        out.push_back(c);
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(raw[i++]);
  }
  return out;
}

}  // namespace orv::orvplay
