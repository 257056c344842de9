#pragma once
// Where a shared object's file lies inside the host's folder. Names and
// local paths come from the movie, so every part is checked here: the
// result is always a relative path below the folder, never one that climbs
// out of it or names a drive.
#include <optional>
#include <string>
#include <string_view>

namespace avm1 {

// The file of getLocal(name, localPath) for a movie at movieUrl, relative to
// the folder and written with "/": "<domain>/<local path>/<name>.sol". The
// domain is the URL's host ("localhost" for files); the local path is the
// movie's own path unless one is given, which must then be "/" or a leading
// part of it. Nothing when the name holds characters the player refuses
// (~ % & \ ; : " ' , < > ? # and space), is empty, or any part would not make
// a safe file name.
std::optional<std::u16string> sharedObjectFile(std::u16string_view movieUrl, std::u16string_view name,
                                               std::optional<std::u16string_view> localPath);

}  // namespace avm1
