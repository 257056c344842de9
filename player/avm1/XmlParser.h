#pragma once
// The lenient XML reader of the script XML class: it builds what it can and
// reports the first fault as the player's status code, keeping the nodes
// read before it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avm1 {

namespace xmlstatus {
constexpr int Ok = 0;
constexpr int CdataNotTerminated = -2;
constexpr int XmlDeclNotTerminated = -3;
constexpr int DocTypeNotTerminated = -4;
constexpr int CommentNotTerminated = -5;
constexpr int MalformedElement = -6;
constexpr int AttributeNotTerminated = -8;
constexpr int MissingEndTag = -9;
constexpr int UnexpectedEndTag = -10;
}  // namespace xmlstatus

struct ParsedXmlNode {
  bool element = true;  // false: a text node (text and CDATA alike)
  std::u16string name;  // element name
  std::u16string text;  // text value, entities decoded
  std::vector<std::pair<std::u16string, std::u16string>> attributes;
  std::vector<ParsedXmlNode> children;
};

struct ParsedXml {
  int status = xmlstatus::Ok;
  // The children of the document node.
  std::vector<ParsedXmlNode> nodes;
  bool hasXmlDecl = false;
  std::u16string xmlDecl;
  bool hasDocType = false;
  std::u16string docTypeDecl;
};

ParsedXml parseXml(std::u16string_view text, bool ignoreWhite);

// Decodes the five named entities and numeric references; any other
// "&...;" stays as written.
std::u16string decodeXmlEntities(std::u16string_view text);
// Escapes & < > " ' for text and attribute values.
std::u16string escapeXml(std::u16string_view text);

}  // namespace avm1
