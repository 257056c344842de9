#pragma once
// The tree behind script XMLNode objects. A node object carries this state;
// the script sees it through accessors on XMLNode.prototype, and childNodes
// is an ordinary array rewritten whenever the children change.
#include <string>
#include <vector>

#include "player/avm1/Object.h"
#include "player/avm1/Value.h"

namespace avm1 {

class Vm;

namespace xmlnodetype {
constexpr int Element = 1;
constexpr int Text = 3;
}  // namespace xmlnodetype

struct XmlNodeState : NativeState {
  int type = xmlnodetype::Element;
  Value name = Value::null();   // element name, or null
  Value value = Value::null();  // text of a text node, or null
  Object* parent = nullptr;
  std::vector<Object*> children;
  Object* attributes = nullptr;
  Object* childArray = nullptr;
  // Set on the node an XML object is: its declarations print before it.
  bool document = false;

  void trace(Tracer& tracer) override {
    tracer.mark(parent);
    for (Object* c : children) tracer.mark(c);
    tracer.mark(attributes);
    tracer.mark(childArray);
  }
};

// The node state of an object, or nullptr when it is no XML node.
XmlNodeState* xmlNode(Object* object);
// Makes the object a node: type and name (elements) or value (text).
XmlNodeState& initXmlNode(Vm& vm, Object* object, int type, const Value& nameOrValue);
// A fresh node object under the current XMLNode.prototype.
Object* newXmlNode(Vm& vm, int type, const Value& nameOrValue);

void appendXmlChild(Vm& vm, Object* parent, Object* child);
void removeXmlChildren(Vm& vm, Object* parent);
std::u16string xmlNodeToString(Vm& vm, Object* node);

}  // namespace avm1
