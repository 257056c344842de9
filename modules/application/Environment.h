#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The process's environment variables (Environment_win32.cpp,
// Environment_posix.cpp).
namespace orv::environment {

// Values longer than this many characters are taken as absent.
inline constexpr std::size_t kValueRoom = 2048;

// The variable's value; none when it is not set or does not fit the room.
std::optional<std::u16string> read(const std::u16string& name);

// Sets the variable for this process and the programs it starts.
void write(const std::u16string& name, const std::u16string& value);

}  // namespace orv::environment
