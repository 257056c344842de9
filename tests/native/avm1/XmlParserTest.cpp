// The XML reader behind the script XML class: status codes, what is kept
// before a fault, entities and white space; and the tree rules that keep
// script from making cycles.
#include <gtest/gtest.h>

#include "player/avm1/HeadlessRunner.h"
#include "player/avm1/Vm.h"
#include "player/avm1/XmlNode.h"
#include "player/avm1/XmlParser.h"
#include "util/text/Utf8.h"

using avm1::parseXml;
namespace status = avm1::xmlstatus;

namespace {

std::string utf8(const std::u16string& s) { return orv::text::utf16ToUtf8(s); }

}  // namespace

// Each text holds a single fault, apart from the first, which is well formed. An element left open
// at the end of the text is a missing end tag, whereas an end tag that does not match the open
// element, or has none to match, is unexpected.
TEST(XmlParser, StatusCodes) {
  const struct {
    const char16_t* text;
    int status;
  } cases[] = {
      {u"<a><b/>text</a>", status::Ok},
      {u"<a><![CDATA[x</a>", status::CdataNotTerminated},
      {u"<?xml version='1.0'", status::XmlDeclNotTerminated},
      {u"<!DOCTYPE a", status::DocTypeNotTerminated},
      {u"<a><!-- never closed", status::CommentNotTerminated},
      {u"<a b></a>", status::MalformedElement},
      {u"<a", status::MalformedElement},
      {u"<a b=\"1></a>", status::AttributeNotTerminated},
      {u"<a><b></b>", status::MissingEndTag},
      {u"<a></b>", status::UnexpectedEndTag},
      {u"</a>", status::UnexpectedEndTag},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseXml(c.text, false).status, c.status) << utf8(c.text);
}

// The end tag of b arrives while c is still open, which is the fault. Both b and c must already
// hang in the tree by then, although neither was closed properly.
TEST(XmlParser, KeepsWhatCameBeforeAFault) {
  auto parsed = parseXml(u"<a x='1'>hi</a><b><c></b>", false);
  EXPECT_EQ(parsed.status, status::UnexpectedEndTag);
  // The size checks are ASSERTs because the lines after them index into the vectors.
  ASSERT_EQ(parsed.nodes.size(), 2u);
  EXPECT_EQ(utf8(parsed.nodes[0].name), "a");
  ASSERT_EQ(parsed.nodes[0].attributes.size(), 1u);
  EXPECT_EQ(utf8(parsed.nodes[0].attributes[0].second), "1");
  ASSERT_EQ(parsed.nodes[1].children.size(), 1u);
  EXPECT_EQ(utf8(parsed.nodes[1].children[0].name), "c");
}

// Named, decimal and hexadecimal references are decoded, while an unknown name and a reference
// without its semicolon stay in the text as written. The two declarations are stored apart and do
// not count as nodes.
TEST(XmlParser, EntitiesWhiteSpaceAndDeclarations) {
  auto parsed = parseXml(u"<?xml v?><!DOCTYPE d><r> <t>&lt;&#65;&#x42;&bogus;&amp</t> </r>", true);
  EXPECT_EQ(parsed.status, status::Ok);
  EXPECT_EQ(utf8(parsed.xmlDecl), "<?xml v?>");
  EXPECT_EQ(utf8(parsed.docTypeDecl), "<!DOCTYPE d>");
  ASSERT_EQ(parsed.nodes.size(), 1u);
  ASSERT_EQ(parsed.nodes[0].children.size(), 1u);  // white space dropped
  EXPECT_EQ(utf8(parsed.nodes[0].children[0].children[0].text), "<AB&bogus;&amp");

  // With white space kept, the blanks on both sides of t become text nodes, so r has three
  // children.
  auto kept = parseXml(u"<r> <t/> </r>", false);
  EXPECT_EQ(kept.nodes[0].children.size(), 3u);
}

// These elements are also unclosed, which alone would give MissingEndTag; the different status
// shows that the depth limit stopped the reader first.
TEST(XmlParser, RefusesNestingDeeperThanTheTreeWalkers) {
  std::u16string deep;
  for (int i = 0; i < 10000; ++i) deep += u"<a>";
  auto parsed = parseXml(deep, false);
  EXPECT_EQ(parsed.status, status::MalformedElement);
}

TEST(XmlTree, MovesThatWouldMakeACycleAreIgnored) {
  avm1::HeadlessRunner runner;
  runner.loadActions({0}, 8);
  avm1::Vm& vm = runner.vm();
  using avm1::xmlnodetype::Element;
  avm1::Object* root = avm1::newXmlNode(vm, Element, avm1::Value(u"root"));
  avm1::Object* child = avm1::newXmlNode(vm, Element, avm1::Value(u"child"));
  avm1::appendXmlChild(vm, root, child);
  // Accepting this would make each node the other's ancestor, and a recursive walk such as
  // printing would not end.
  avm1::appendXmlChild(vm, child, root);  // root is child's ancestor
  avm1::appendXmlChild(vm, root, root);
  // The refused calls must leave the root without a parent and the earlier link from root to child
  // intact.
  EXPECT_EQ(avm1::xmlNode(root)->parent, nullptr);
  EXPECT_EQ(utf8(avm1::xmlNodeToString(vm, root)), "<root><child /></root>");
}
