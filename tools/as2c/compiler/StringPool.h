#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::as2c {

// The strings of one action block's ConstantPool: each distinct string gets an
// index on first use, while the pool stays within what the action can carry.
class StringPool {
 public:
  // The index for this string, or nullopt once the pool is full (the string
  // is then pushed as itself).
  std::optional<std::uint16_t> indexOf(const std::u16string& text);

  const std::vector<std::u16string>& strings() const { return strings_; }

 private:
  std::unordered_map<std::u16string, std::uint16_t> indices_;
  std::vector<std::u16string> strings_;
  std::size_t bytes_ = 2;  // the count field
};

}  // namespace orv::as2c
