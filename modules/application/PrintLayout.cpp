/*
 * Cuts text into positioned lines for one page. With height 20, "A\r\nB" gives "A" at y 20 and
 * "\nB" at y 40; empty text gives one empty line.
 */
#include "modules/application/PrintLayout.h"

namespace orv::printing {

std::vector<PrintLine> layOutLines(std::u16string_view text, std::int32_t lineHeight) {
  std::vector<PrintLine> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(u'\r', start);
    const std::int32_t row = static_cast<std::int32_t>(lines.size()) + 1;
    lines.push_back({kLineX, row * lineHeight, std::u16string(text.substr(start, end - start))});
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace orv::printing
