#include "player/avm1/XmlParser.h"

namespace avm1 {

namespace {

// Nesting deeper than this is refused rather than risk the C++ stack when
// the tree is later walked recursively.
constexpr std::size_t kMaxDepth = 1024;

bool isXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool allWhite(std::u16string_view s) {
  for (char16_t c : s)
    if (!isXmlSpace(c)) return false;
  return true;
}

bool startsWith(std::u16string_view s, std::size_t at, std::u16string_view prefix) {
  return s.substr(at, prefix.size()) == prefix;
}

bool isNameEnd(char16_t c) { return isXmlSpace(c) || c == u'/' || c == u'>' || c == u'='; }

void appendCodePoint(std::u16string& out, unsigned long cp) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Reads "#123" or "#x7B" as a code point; false when it is not one.
bool numericReference(std::u16string_view body, unsigned long& cp) {
  if (body.size() < 2 || body[0] != u'#') return false;
  bool hex = body[1] == u'x' || body[1] == u'X';
  std::size_t i = hex ? 2 : 1;
  if (i >= body.size()) return false;
  cp = 0;
  for (; i < body.size(); ++i) {
    char16_t c = body[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    if (cp > 0x10FFFF) return false;
  }
  return true;
}

class Parser {
 public:
  Parser(std::u16string_view text, bool ignoreWhite) : s_(text), ignoreWhite_(ignoreWhite) {}

  ParsedXml run() {
    std::vector<ParsedXmlNode*> open;
    auto children = [&]() -> std::vector<ParsedXmlNode>& {
      return open.empty() ? out_.nodes : open.back()->children;
    };
    while (pos_ < s_.size() && out_.status == xmlstatus::Ok) {
      if (s_[pos_] != u'<') {
        std::size_t end = s_.find(u'<', pos_);
        if (end == std::u16string_view::npos) end = s_.size();
        addText(children(), decodeXmlEntities(s_.substr(pos_, end - pos_)));
        pos_ = end;
      } else if (startsWith(s_, pos_, u"<!--")) {
        if (!skipPast(u"-->", xmlstatus::CommentNotTerminated)) break;
      } else if (startsWith(s_, pos_, u"<![CDATA[")) {
        std::size_t end = s_.find(u"]]>", pos_ + 9);
        if (end == std::u16string_view::npos) {
          out_.status = xmlstatus::CdataNotTerminated;
          break;
        }
        addText(children(), std::u16string(s_.substr(pos_ + 9, end - pos_ - 9)));
        pos_ = end + 3;
      } else if (startsWith(s_, pos_, u"<?")) {
        std::size_t start = pos_;
        if (!skipPast(u"?>", xmlstatus::XmlDeclNotTerminated)) break;
        out_.hasXmlDecl = true;
        out_.xmlDecl += s_.substr(start, pos_ - start);
      } else if (startsWith(s_, pos_, u"<!")) {
        std::size_t start = pos_;
        if (!skipPast(u">", xmlstatus::DocTypeNotTerminated)) break;
        out_.hasDocType = true;
        out_.docTypeDecl = std::u16string(s_.substr(start, pos_ - start));
      } else if (startsWith(s_, pos_, u"</")) {
        std::size_t end = s_.find(u'>', pos_);
        if (end == std::u16string_view::npos) {
          out_.status = xmlstatus::MalformedElement;
          break;
        }
        std::u16string_view name = s_.substr(pos_ + 2, end - pos_ - 2);
        while (!name.empty() && isXmlSpace(name.back())) name.remove_suffix(1);
        if (open.empty() || open.back()->name != name) {
          out_.status = xmlstatus::UnexpectedEndTag;
          break;
        }
        open.pop_back();
        pos_ = end + 1;
      } else {
        ParsedXmlNode node;
        bool selfClosing = false;
        if (!readStartTag(node, selfClosing)) break;
        std::vector<ParsedXmlNode>& list = children();
        list.push_back(std::move(node));
        if (!selfClosing) {
          if (open.size() >= kMaxDepth) {
            out_.status = xmlstatus::MalformedElement;
            break;
          }
          open.push_back(&list.back());
        }
      }
    }
    if (out_.status == xmlstatus::Ok && !open.empty()) out_.status = xmlstatus::MissingEndTag;
    return std::move(out_);
  }

 private:
  // Moves past the terminator; on a missing one records the status.
  bool skipPast(std::u16string_view terminator, int status) {
    std::size_t end = s_.find(terminator, pos_ + 2);
    if (end == std::u16string_view::npos) {
      out_.status = status;
      return false;
    }
    pos_ = end + terminator.size();
    return true;
  }

  void addText(std::vector<ParsedXmlNode>& list, std::u16string text) {
    if (ignoreWhite_ && allWhite(text)) return;
    if (text.empty()) return;
    ParsedXmlNode node;
    node.element = false;
    node.text = std::move(text);
    list.push_back(std::move(node));
  }

  void skipSpace() {
    while (pos_ < s_.size() && isXmlSpace(s_[pos_])) ++pos_;
  }

  std::u16string readName() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && !isNameEnd(s_[pos_])) ++pos_;
    return std::u16string(s_.substr(start, pos_ - start));
  }

  bool fail(int status) {
    out_.status = status;
    return false;
  }

  bool readStartTag(ParsedXmlNode& node, bool& selfClosing) {
    ++pos_;  // '<'
    node.name = readName();
    if (node.name.empty()) return fail(xmlstatus::MalformedElement);
    while (true) {
      skipSpace();
      if (pos_ >= s_.size()) return fail(xmlstatus::MalformedElement);
      if (s_[pos_] == u'>') {
        ++pos_;
        return true;
      }
      if (s_[pos_] == u'/') {
        if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != u'>') return fail(xmlstatus::MalformedElement);
        pos_ += 2;
        selfClosing = true;
        return true;
      }
      std::u16string name = readName();
      if (name.empty()) return fail(xmlstatus::MalformedElement);
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != u'=') return fail(xmlstatus::MalformedElement);
      ++pos_;
      skipSpace();
      if (pos_ >= s_.size() || (s_[pos_] != u'"' && s_[pos_] != u'\''))
        return fail(xmlstatus::MalformedElement);
      char16_t quote = s_[pos_++];
      std::size_t end = s_.find(quote, pos_);
      if (end == std::u16string_view::npos) return fail(xmlstatus::AttributeNotTerminated);
      std::u16string value = decodeXmlEntities(s_.substr(pos_, end - pos_));
      pos_ = end + 1;
      // A repeated attribute keeps its first value.
      bool seen = false;
      for (const auto& a : node.attributes) seen = seen || a.first == name;
      if (!seen) node.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  std::u16string_view s_;
  bool ignoreWhite_;
  std::size_t pos_ = 0;
  ParsedXml out_;
};

}  // namespace

ParsedXml parseXml(std::u16string_view text, bool ignoreWhite) {
  return Parser(text, ignoreWhite).run();
}

std::u16string decodeXmlEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.push_back(text[i]);
      continue;
    }
    std::size_t semi = text.find(u';', i + 1);
    std::size_t nextAmp = text.find(u'&', i + 1);
    if (semi == std::u16string_view::npos || (nextAmp != std::u16string_view::npos && nextAmp < semi)) {
      out.push_back(u'&');
      continue;
    }
    std::u16string_view body = text.substr(i + 1, semi - i - 1);
    unsigned long cp = 0;
    if (body == u"amp") out.push_back(u'&');
    else if (body == u"lt") out.push_back(u'<');
    else if (body == u"gt") out.push_back(u'>');
    else if (body == u"quot") out.push_back(u'"');
    else if (body == u"apos") out.push_back(u'\'');
    else if (numericReference(body, cp)) appendCodePoint(out, cp);
    else {
      out.push_back(u'&');
      continue;
    }
    i = semi;
  }
  return out;
}

std::u16string escapeXml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace avm1
