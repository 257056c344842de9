#pragma once
// ExternalInterface: the XML the ActiveX player exchanges with its host.
//
//   <invoke name="f" returntype="xml"><arguments><string>a &amp; b</string>
//     <number>5</number><true/><null/><undefined/>
//     <array><property id="0">...</property></array>
//     <object><property id="key">...</property></object></arguments></invoke>
//
// A reply is one value element in the same forms.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/avm1/Value.h"

namespace avm1 {

class Vm;
class Object;

namespace external {

// One value as its XML element; asObject writes an array in the object form.
// scriptForm gives what the player's script helpers print, quirks included
// ("" as null, names unescaped); requests to the host never use it.
std::u16string encodeValue(Vm& vm, const Value& value, bool asObject = false,
                           bool scriptForm = false);
// <array> or <arguments> of an array-like value's elements from `first`, in
// the script helpers' form.
std::u16string encodeArrayLike(Vm& vm, const Value& value, std::u16string_view tag,
                               std::size_t first);
// & < > " ' as entities, and back (also numeric entities).
std::u16string escapeXml(std::u16string_view text);
std::u16string unescapeXml(std::u16string_view text);
// The request the player sends for ExternalInterface.call(name, args...).
std::u16string encodeInvoke(Vm& vm, std::u16string_view name, const std::vector<Value>& args);
// A reply element as a value; nullopt when the text is no value element.
std::optional<Value> decodeValue(Vm& vm, std::u16string_view xml);

struct Invoke {
  std::u16string name;
  std::vector<Value> args;
};
std::optional<Invoke> decodeInvoke(Vm& vm, std::u16string_view xml);

// The host's call-function request: runs the callback registered with
// addCallback and answers with the result's XML; empty when no callback of
// that name exists or the request cannot be read.
std::u16string callFunction(Vm& vm, std::u16string_view requestXml);

// The host's set-variable and get-variable requests, with paths such as
// "a.b.c", "_root.a", "_level0/a:b" resolved from level 0. Setting runs
// addProperty setters and watchers; false when the path has no holder.
bool setVariable(Vm& vm, std::u16string_view path, std::u16string_view value);
std::optional<std::u16string> getVariable(Vm& vm, std::u16string_view path);

}  // namespace external

// Defines _toAS, _objectToAS, _arrayToAS and _argumentsToAS on the
// ExternalInterface object.
void installExternalInterfaceNodeHelpers(Vm& vm, Object* externalInterface);

}  // namespace avm1
