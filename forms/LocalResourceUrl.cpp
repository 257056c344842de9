/*
 * Turns resource URLs into file paths by text alone, without looking at the disk.
 */
#include "forms/LocalResourceUrl.h"

#include <string_view>

namespace orv::resource {

std::u16string localPathFor(const std::u16string& url, const std::u16string& currentFolder) {
  const std::u16string_view prefix(kLocalPrefix);
  if (url.compare(0, prefix.size(), prefix) != 0) return url;
  std::u16string path = currentFolder;
  // The folder "C:\app" and the rest "data/a.xml" give "C:\app\data/a.xml"; slashes in the rest
  // stay as they are.
  if (path.empty() || path.back() != u'\\') path.push_back(u'\\');
  path.append(url, prefix.size());
  return path;
}

}  // namespace orv::resource
