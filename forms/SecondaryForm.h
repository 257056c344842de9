#pragma once

#include <cstdint>
#include <string>

namespace orv {

class FormApplication;

// Opens a form at run time ("createForm"): a movie file shown in a new form
// owned by the main form. False, with nothing left behind in the registry or
// the forms list, when a form of that name exists, the movie cannot be read
// or the form cannot be created. The id is used up either way.
bool createSecondaryForm(FormApplication& application, const std::u16string& name,
                         const std::u16string& styleWord, const std::u16string& sourcePath,
                         std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace orv
