// Any bytes: the layout is refused or lies wholly within them.
#include <cstdlib>

#include "forms/BmpLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<orv::bmp::Layout> layout = orv::bmp::readLayout(data, size);
  if (!layout) return 0;
  const bool inside = orv::bmp::Layout::kInfoOffset + layout->infoSize <= layout->pixelOffset &&
                      layout->pixelOffset + layout->pixelSize <= size;
  if (!inside) std::abort();
  return 0;
}
