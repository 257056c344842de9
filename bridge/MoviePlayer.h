#pragma once

#include <cstddef>
#include <string>

namespace orv {

// The two player requests through which the host reaches a movie. The
// Windows form implements them over its player window; both are synchronous,
// so they may be called from any thread.
class MoviePlayer {
 public:
  // Replies to CallFunction are read into a buffer of this many UTF-16 units
  // and then ignored.
  static constexpr std::size_t kCallFunctionReplyUnits = 1024;

  virtual ~MoviePlayer() = default;

  // False while the form has no player window.
  virtual bool hasPlayer() const = 0;

  // Sets a movie variable; true when the player reports success.
  virtual bool setVariable(const std::u16string& name, const std::u16string& value) = 0;

  // Passes an <invoke> request to the movie's ExternalInterface callbacks.
  virtual void callFunction(const std::u16string& invokeRequest) = 0;
};

}  // namespace orv
