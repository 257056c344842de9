#pragma once
// Array elements are ordinary properties named by their index. These read
// and write them all at once for the Array methods that take the elements
// out and put them back (sort, splice), where one property lookup per
// element would cost more than the method's own work.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "player/avm1/Object.h"
#include "player/avm1/Value.h"

namespace avm1 {

class Vm;

// "12" is an array index; "012", "-1" and "1.5" are not.
bool arrayIndex(std::u16string_view name, double& index);
// An element name of an array: an optional minus and decimal digits without
// a leading zero. The player reads the digits modulo 2^32, however many there
// are, and keeps both index and length as 32-bit integers.
bool elementIndex(std::u16string_view name, std::int32_t& index);

// The object's own elements 0 .. count-1 this movie's version can see, as
// stored (getters are not called); undefined where there is none.
std::vector<Value> ownElements(Vm& vm, const Object* object, std::size_t count);

// What setting an array's length to 0, then each element in order, then the
// length to values.size() does, in one pass. Only where no step can be
// seen: no watcher, no setter an element write would reach, no element
// that outlives the cut. Otherwise it does nothing and gives false.
bool replaceElementsAtOnce(Vm& vm, Object* array, const std::vector<Value>& values);

}  // namespace avm1
