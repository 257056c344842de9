#pragma once

#include <stdexcept>
#include <string>

#include "tools/as2c/syntax/SourcePosition.h"

namespace orv::as2c {

// The one error the compiler reports: where it happened and what was wrong.
// Inside the compiler it travels as an exception; the command line and the
// library's entry points turn it into a message.
class CompileError : public std::runtime_error {
 public:
  CompileError(SourcePosition position, std::string message)
      : std::runtime_error(message), position_(position), message_(std::move(message)) {}

  const SourcePosition& position() const { return position_; }
  const std::string& message() const { return message_; }

 private:
  SourcePosition position_;
  std::string message_;
};

}  // namespace orv::as2c
