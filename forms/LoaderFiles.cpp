#include "forms/LoaderFiles.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "util/text/Number.h"

namespace orv::loader {
namespace {

std::u16string numberedName(std::int32_t formId, std::u16string_view extension) {
  std::u16string name = u"~swd";
  name.append(text::formatInt(static_cast<std::int64_t>(formId) + 1)).append(extension);
  return name;
}

}  // namespace

std::u16string loaderFileName(std::int32_t formId) { return numberedName(formId, u".swf"); }

std::u16string movieFileName(std::int32_t formId) { return numberedName(formId, u".dat"); }

std::u16string pathInFolder(const std::u16string& folder, const std::u16string& name) {
  return folder + u"\\" + name;
}

bool insertFormId(Bytes& loaderMovie, std::int32_t formId) {
  const std::string_view placeholder(kFormIdPlaceholder);
  const auto found =
      std::search(loaderMovie.begin(), loaderMovie.end(), placeholder.begin(), placeholder.end());
  if (found == loaderMovie.end()) return false;
  // "%.6d" of a negative id or of one with more digits is longer than the
  // placeholder; only the first six characters fit.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.6d", static_cast<int>(formId));
  std::copy_n(digits, placeholder.size(), found);
  return true;
}

}  // namespace orv::loader
