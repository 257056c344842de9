#include "player/avm1/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace avm1 {

std::u16string asciiToUtf16(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string numberToString(double value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"Infinity" : u"-Infinity";
  if (value == 0) return u"0";
  // Whole numbers below 1e15 have at most 15 digits and print exactly; they
  // are most of what scripts convert (array indices, counters), so they skip
  // the general formatting.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char16_t digits[17];
    char16_t* end = digits + sizeof digits / sizeof digits[0];
    char16_t* at = end;
    auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
    do {
      *--at = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--at = u'-';
    return std::u16string(at, end);
  }

  // 15 significant digits, correctly rounded, then laid out by hand.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string text(buffer);
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  std::size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      auto whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
  }
  return asciiToUtf16(out);
}

std::u16string numberToStringRadix(double value, int radix) {
  if (radix == 10 || radix < 2 || radix > 36) return numberToString(value);
  // The player truncates to a 32-bit integer the way the processor does:
  // NaN and anything out of range become the smallest integer, whose
  // negation overflows. Its digits then come out as remainders below zero,
  // printed as the characters just before '0'; the movie sees those too.
  std::int32_t n = std::isnan(value) || value <= -2147483649.0 || value >= 2147483648.0
                       ? std::numeric_limits<std::int32_t>::min()
                       : static_cast<std::int32_t>(value);
  bool negative = n < 0;
  std::int64_t magnitude = n == std::numeric_limits<std::int32_t>::min() ? n : (negative ? -std::int64_t{n} : n);
  std::u16string out;
  do {
    auto digit = static_cast<int>(magnitude % radix);
    out.insert(out.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10));
    magnitude /= radix;
  } while (magnitude != 0);
  if (negative) out.insert(out.begin(), u'-');
  return out;
}

namespace {

bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int digitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// Scans a decimal number at text[pos]; returns the end or pos when none.
std::size_t scanDecimal(std::u16string_view text, std::size_t pos, bool allowExponent = true) {
  std::size_t i = pos;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return pos;
  if (allowExponent && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

// Hexadecimal and octal texts read as a signed 32-bit integer: digits past
// 32 bits fall away, as in an integer that wraps around.
double wrappedInteger(std::uint32_t bits, bool negative) {
  if (negative) bits = 0u - bits;
  return static_cast<double>(static_cast<std::int32_t>(bits));
}

double parseAscii(std::u16string_view text) {
  std::string ascii(text.begin(), text.end());
  return std::strtod(ascii.c_str(), nullptr);
}

// Rounds to a 64-bit double now: an x87 processor would otherwise carry
// extra precision through the sums and read some texts differently.
double asDouble(double v) {
  volatile double rounded = v;
  return rounded;
}

}  // namespace

double stringToNumber(std::u16string_view text, int swfVersion) {
  if (swfVersion < 5) {
    // SWF 4 reads the leading number and takes 0 when there is none.
    double prefix = parseFloatPrefix(text);
    return std::isnan(prefix) ? 0.0 : prefix;
  }
  double invalid = std::numeric_limits<double>::quiet_NaN();
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  std::u16string_view rest = text.substr(i);
  if (rest.empty()) return invalid;

  // Hexadecimal, with an optional sign in front.
  std::size_t h = 0;
  bool negative = false;
  if (rest[0] == u'-' || rest[0] == u'+') {
    negative = rest[0] == u'-';
    h = 1;
  }
  if (swfVersion >= 6 && rest.size() > h + 1 && rest[h] == u'0' &&
      (rest[h + 1] == u'x' || rest[h + 1] == u'X')) {
    std::uint32_t bits = 0;
    std::size_t j = h + 2;
    // The player also takes a sign after the prefix ("0x-10").
    if (j < rest.size() && (rest[j] == u'-' || rest[j] == u'+')) {
      if (rest[j] == u'-') negative = !negative;
      ++j;
    }
    if (j == rest.size()) return invalid;
    for (; j < rest.size(); ++j) {
      int d = digitValue(rest[j]);
      if (d >= 16) return invalid;
      bits = bits * 16 + static_cast<std::uint32_t>(d);
    }
    return wrappedInteger(bits, negative);
  }

  // From SWF 6 a leading zero followed only by octal digits is octal, but
  // only right at the start: white space in front keeps the text decimal.
  if (swfVersion >= 6 && i == 0 && rest.size() > h + 1 && rest[h] == u'0') {
    bool octal = true;
    std::uint32_t bits = 0;
    for (std::size_t j = h; j < rest.size() && octal; ++j) {
      if (rest[j] < u'0' || rest[j] > u'7') octal = false;
      bits = bits * 8 + static_cast<std::uint32_t>(rest[j] - u'0');
    }
    if (octal) return wrappedInteger(bits, negative);
  }

  std::size_t end = scanDecimal(rest, 0);
  if (end == 0 || end != rest.size()) return invalid;
  return parseAscii(rest.substr(0, end));
}

double parseFloatPrefix(std::u16string_view text) {
  // The player reads digit by digit rather than rounding the whole text
  // once, so results can differ from the nearest double in the last bit.
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  double value = 0;
  double scale = 1;
  int dots = 0;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      if (dots == 0) {
        value = asDouble(value * 10 + (c - u'0'));
      } else {
        scale = asDouble(scale / 10);
        value = asDouble(value + asDouble((c - u'0') * scale));
      }
    } else if (c == u'.') {
      // Later dots are skipped and the digits after them read on as fraction.
      ++dots;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::numeric_limits<double>::quiet_NaN();
  // The exponent counts only when the text had at most one dot; its value
  // wraps around as a 32-bit integer, and "e" without digits is no exponent.
  if (dots <= 1 && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) negativeExponent = text[j++] == u'-';
    std::uint32_t exponent = 0;
    for (; j < text.size() && isDigit(text[j]); ++j)
      exponent = exponent * 10 + static_cast<std::uint32_t>(text[j] - u'0');
    auto e = static_cast<std::int32_t>(negativeExponent ? 0u - exponent : exponent);
    value *= std::pow(10.0, e);
  }
  return negative ? -value : value;
}

double parseIntPrefix(std::u16string_view text, int radix) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  bool given = radix != 0;
  if (given && (radix < 2 || radix > 36)) return nan;
  auto hexPrefix = [&](std::size_t at) {
    return at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X');
  };
  std::size_t i = 0;
  bool negative = false;
  if (hexPrefix(0)) {
    // "0x" counts only at the very start; a sign may follow it, after spaces.
    if (!given) radix = 16;
    i = 2;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  } else {
    while (i < text.size() && isSpace(text[i])) ++i;
    bool atStart = i == 0;
    bool signed_ = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
      negative = text[i++] == u'-';
      signed_ = true;
    }
    if (signed_ && atStart && hexPrefix(i)) {
      // "-0x..." at the very start: the player drops the sign and the zero
      // and reads on from the "x" with a given radix; NaN without one.
      if (!given) return nan;
      negative = false;
      i += 1;
    } else if (!given) {
      // A leading zero at the start makes the number octal when every digit
      // is octal; white space in front keeps it decimal.
      bool octal = atStart && i + 1 < text.size() && text[i] == u'0';
      for (std::size_t j = i; octal && j < text.size(); ++j)
        octal = text[j] >= u'0' && text[j] <= u'7';
      radix = octal ? 8 : 10;
    }
  }
  double value = 0;
  std::size_t start = i;
  for (; i < text.size(); ++i) {
    int d = digitValue(text[i]);
    if (d >= radix) break;
    value = value * radix + d;
  }
  if (i == start) return nan;
  return negative ? -value : value;
}

std::int32_t truncatedInt(double value) {
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

int toClampedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

std::int32_t toInt32(double value) {
  return static_cast<std::int32_t>(toUint32(value));
}

std::uint32_t toUint32(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

}  // namespace avm1
