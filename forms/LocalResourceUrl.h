#pragma once

#include <string>

// Movies read files below the current folder through a reserved local URL:
// "http://orv/" followed by a relative path. The host word "orv" never names
// a real web server, so such a URL cannot reach the network by accident.
namespace orv::resource {

inline constexpr char16_t kLocalPrefix[] = u"http://orv/";

// The file path an external-resource URL stands for: the reserved prefix is
// replaced by the current folder with one backslash after it; any other URL
// is taken unchanged as a file path (a web URL then names no file and fails
// to open).
std::u16string localPathFor(const std::u16string& url, const std::u16string& currentFolder);

}  // namespace orv::resource
