#pragma once
// LoadVars.load and XML.load: the file is read when asked for, and its text
// arrives on a later frame, as it does in the player over a network. The
// object then gets onData(text), or onData() when nothing could be read;
// the classes' own onData decodes the text and calls onLoad(success).
#include "player/avm1/Value.h"

namespace avm1 {

class Object;
class Vm;

// Starts loading url into target; false when there is no URL.
bool startUrlLoad(Vm& vm, Object* target, const Value& url);
// getBytesLoaded and getBytesTotal: undefined until a load has begun.
void defineLoadProgressMethods(Vm& vm, Object* proto);

}  // namespace avm1
