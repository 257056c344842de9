#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::printing {

// Where the page's text starts, in device units of the printer.
inline constexpr std::int32_t kOriginX = 80;
inline constexpr std::int32_t kOriginY = 100;
inline constexpr std::int32_t kLineX = 2;

struct PrintLine {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::u16string text;

  bool operator==(const PrintLine&) const = default;
};

// The lines of one printed page: the text cut at every carriage return (a
// line feed stays with the next line), line i drawn one line height lower
// than line i - 1, the first one line height below the origin. Nothing is
// wrapped or carried to a further page.
std::vector<PrintLine> layOutLines(std::u16string_view text, std::int32_t lineHeight);

}  // namespace orv::printing
