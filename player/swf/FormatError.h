#pragma once

#include <stdexcept>
#include <string>

namespace orv::swf {

// Thrown inside the reader when the bytes cannot be what they claim to be.
// It never leaves the library: readMovie() turns it into an error text that
// names the tag and its offset.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orv::swf
