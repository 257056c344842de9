#include "tools/orvpack/ManifestObject.h"

#include <algorithm>
#include <cctype>

#include "tools/orvpack/ManifestError.h"

namespace orv::pack {

using nlohmann::json;

std::string describeJsonType(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

namespace {

[[noreturn]] void throwWrongType(const std::string& path, const char* expected, const json& value) {
  throw ManifestError(path, std::string("expected ") + expected + ", got " + describeJsonType(value));
}

std::string describeKeys(std::initializer_list<std::string_view> keys) {
  std::string list;
  for (std::string_view key : keys) {
    if (!list.empty()) list += ", ";
    list += key;
  }
  return list;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

ManifestObject::ManifestObject(const json& value, std::string path,
                               std::initializer_list<std::string_view> allowedKeys)
    : value_(value), path_(std::move(path)) {
  if (!value_.is_object()) throwWrongType(path_, "an object", value_);
  for (const auto& [key, item] : value_.items()) {
    if (std::find(allowedKeys.begin(), allowedKeys.end(), key) == allowedKeys.end()) {
      throw ManifestError(pathOf(key), "unknown key; this object knows " + describeKeys(allowedKeys));
    }
  }
}

bool ManifestObject::has(std::string_view key) const { return value_.contains(key); }

std::string ManifestObject::pathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

const json* ManifestObject::value(std::string_view key) const {
  const auto found = value_.find(key);
  return found == value_.end() ? nullptr : &*found;
}

std::optional<bool> ManifestObject::boolean(std::string_view key) const {
  const json* item = value(key);
  if (item == nullptr) return std::nullopt;
  if (!item->is_boolean()) throwWrongType(pathOf(key), "true or false", *item);
  return item->get<bool>();
}

std::optional<std::int32_t> ManifestObject::integer(std::string_view key, std::int64_t minimum,
                                                    std::int64_t maximum) const {
  const json* item = value(key);
  if (item == nullptr) return std::nullopt;
  if (!item->is_number_integer()) throwWrongType(pathOf(key), "an integer", *item);
  // Unsigned values above the int64 range are out of every range we allow.
  const bool tooLarge = item->is_number_unsigned() &&
                        item->get<std::uint64_t>() > static_cast<std::uint64_t>(maximum);
  const std::int64_t number = tooLarge ? maximum : item->get<std::int64_t>();
  if (tooLarge || number < minimum || number > maximum) {
    throw ManifestError(pathOf(key), "the value " + item->dump() + " is outside the range " +
                                         std::to_string(minimum) + " to " + std::to_string(maximum));
  }
  return static_cast<std::int32_t>(number);
}

std::optional<std::string> ManifestObject::string(std::string_view key) const {
  const json* item = value(key);
  if (item == nullptr) return std::nullopt;
  if (!item->is_string()) throwWrongType(pathOf(key), "a string", *item);
  return item->get<std::string>();
}

std::optional<std::int32_t> ManifestObject::word(std::string_view key, WordTable table) const {
  const std::optional<std::string> text = string(key);
  if (!text) return std::nullopt;
  const std::optional<std::int32_t> number = valueOfWord(table, *text);
  if (!number) {
    throw ManifestError(pathOf(key), "unknown value \"" + *text + "\"; expected " + describeWords(table));
  }
  return number;
}

std::optional<std::int32_t> ManifestObject::colour(std::string_view key) const {
  const std::optional<std::string> text = string(key);
  if (!text) return std::nullopt;
  std::int32_t rgb = 0;
  bool wellFormed = text->size() == 7 && (*text)[0] == '#';
  for (std::size_t i = 1; wellFormed && i < text->size(); ++i) {
    const int digit = hexDigit((*text)[i]);
    wellFormed = digit >= 0;
    rgb = rgb * 16 + digit;
  }
  if (!wellFormed) {
    throw ManifestError(pathOf(key), "expected a colour written \"#RRGGBB\", got \"" + *text + "\"");
  }
  return rgb;
}

std::optional<ManifestObject> ManifestObject::object(
    std::string_view key, std::initializer_list<std::string_view> allowedKeys) const {
  const json* item = value(key);
  if (item == nullptr) return std::nullopt;
  return ManifestObject(*item, pathOf(key), allowedKeys);
}

}  // namespace orv::pack
