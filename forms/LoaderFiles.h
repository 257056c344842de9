#pragma once

#include <cstdint>
#include <string>

#include "project/Bytes.h"

// Movies of player version 8 and below are played through the loader movie:
// the form writes the loader and the real movie into the temporary folder and
// plays the loader, which then loads the movie file named after the form.
namespace orv::loader {

// The marker in the loader movie that stands for the form id.
inline constexpr char kFormIdPlaceholder[] = "!}id}!";

// Movies of this version and above are played directly.
inline constexpr int kFirstDirectVersion = 9;
// Older movies are raised to this version before they are written.
inline constexpr int kLoadedMovieVersion = 8;

// "~swd<id + 1>.swf" and "~swd<id + 1>.dat".
std::u16string loaderFileName(std::int32_t formId);
std::u16string movieFileName(std::int32_t formId);

// The folder and the name joined by a backslash.
std::u16string pathInFolder(const std::u16string& folder, const std::u16string& name);

// Puts the form id as six digits ("%.6d") in place of the first placeholder of
// the loader bytes; false, and nothing changed, when there is none.
bool insertFormId(Bytes& loaderMovie, std::int32_t formId);

}  // namespace orv::loader
