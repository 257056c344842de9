#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace orv::pack {

// Parses manifest text. Unlike a plain JSON parse, a key that stands twice in
// one object is an error: otherwise one of the two values (a variable, an
// embedded file) would be dropped without a word. Throws ManifestError.
nlohmann::json parseManifestJson(std::string_view text);

}  // namespace orv::pack
