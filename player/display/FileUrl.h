#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::display {

// Which way file paths are written: the engine runs on both.
enum class PathStyle { Windows, Posix };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

bool isFileUrl(std::u16string_view url);

// The local path a "file:" URL names. Movies build these from their own
// _url, so the forms they make are all taken: "/" or "\" separators, "C:" or
// "C|" drives, one to three slashes after the scheme, %-escapes. Empty when
// the text is not a file URL.
std::optional<std::u16string> fileUrlToPath(std::u16string_view url,
                                            PathStyle style = kNativePathStyle);

// The URL a movie loaded from a file sees as its _url, written the way the
// player always wrote it: "file:///C|/dir/movie.swf" on Windows,
// "file:///dir/movie.swf" on POSIX systems.
std::u16string pathToFileUrl(std::u16string_view path, PathStyle style = kNativePathStyle);

// A URL relative to a base (a movie's URL or the host's base): absolute URLs
// and drive paths stand alone; others replace the base's last segment.
std::u16string resolveUrl(std::u16string_view base, std::u16string_view url,
                          PathStyle style = kNativePathStyle);

}  // namespace orv::display
