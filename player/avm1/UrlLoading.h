#pragma once
// LoadVars.load and XML.load: the file is read when asked for, and its text
// arrives on a later frame, as it does in the player over a network. The
// object then gets onData(text), or onData() when nothing could be read;
// the classes' own onData decodes the text and calls onLoad(success).
#include "player/avm1/Value.h"

namespace avm1 {

class Object;
class Vm;

// Puts the text that arrived into the object (variables, an XML tree).
using DecodeLoadedText = void (*)(Vm& vm, Object* target, const std::u16string& text);

// load(url), sendAndLoad(url, target), onData(text) decoding with `decode`,
// and getBytesLoaded/getBytesTotal (undefined until a load has begun).
void defineLoadingMethods(Vm& vm, Object* proto, DecodeLoadedText decode);

}  // namespace avm1
