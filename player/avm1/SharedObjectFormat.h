#pragma once
// The file a shared object is kept in: JSON, UTF-8, written by flush() and
// read by getLocal(). Objects, arrays, dates, strings, booleans, null,
// undefined and every number (NaN and the infinities too) come back as they
// were; functions and movie clips are left out, as are repeated references
// to one object after its first (so cycles end).
#include <optional>
#include <string>
#include <string_view>

namespace avm1 {

class Object;
class Vm;

// The file's text for a shared object's data.
std::string encodeSharedObject(Vm& vm, std::u16string_view name, Object* data);
// A fresh data object from a file's text; nothing when the text is not one
// of our files.
Object* decodeSharedObject(Vm& vm, std::string_view text);

}  // namespace avm1
