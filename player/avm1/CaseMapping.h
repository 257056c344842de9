#pragma once
// Case mapping of single UTF-16 code units, for identifier comparison below
// SWF 7 and for String's toLowerCase and toUpperCase, by the player's tables:
// Latin with its extensions, Greek, Cyrillic, Armenian, Georgian, letter-like
// symbols, Roman numerals, circled and full-width Latin.

namespace avm1 {

char16_t lowerCase(char16_t c);
char16_t upperCase(char16_t c);

}  // namespace avm1
