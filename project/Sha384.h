#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv {

using Sha384Digest = std::array<std::uint8_t, 48>;

// SHA-384 of a byte string: libcrypto natively, BCrypt on Windows. Nothing
// when the platform's provider fails.
std::optional<Sha384Digest> sha384(const void* bytes, std::size_t length);

}  // namespace orv
