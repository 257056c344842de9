#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/orvpack/ManifestWords.h"

namespace orv::pack {

// One JSON object of the manifest, read with its field path in hand. The keys
// an object may hold are named when it is opened, so a misspelt key is caught
// at once; every accessor checks the value's type and range and throws
// ManifestError naming the field ("forms[1].fade.interval: ...").
class ManifestObject {
 public:
  ManifestObject(const nlohmann::json& value, std::string path,
                 std::initializer_list<std::string_view> allowedKeys);

  bool has(std::string_view key) const;
  // The path of a key of this object, for messages about it.
  std::string pathOf(std::string_view key) const;
  const std::string& path() const { return path_; }

  std::optional<bool> boolean(std::string_view key) const;
  std::optional<std::int32_t> integer(std::string_view key, std::int64_t minimum,
                                      std::int64_t maximum) const;
  std::optional<std::string> string(std::string_view key) const;
  // One of the words of a table, given as its value.
  std::optional<std::int32_t> word(std::string_view key, WordTable table) const;
  // "#RRGGBB", given as 0xRRGGBB.
  std::optional<std::int32_t> colour(std::string_view key) const;
  std::optional<ManifestObject> object(std::string_view key,
                                       std::initializer_list<std::string_view> allowedKeys) const;
  // The raw value, for keys whose shape varies (null when absent).
  const nlohmann::json* value(std::string_view key) const;

 private:
  const nlohmann::json& value_;
  std::string path_;
};

// "a string", "a number", ... for messages about a value of the wrong type.
std::string describeJsonType(const nlohmann::json& value);

}  // namespace orv::pack
