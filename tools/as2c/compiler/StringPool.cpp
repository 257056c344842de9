#include "tools/as2c/compiler/StringPool.h"

#include "util/text/Utf8.h"

namespace orv::as2c {
namespace {

// ConstantPool's length field is 16 bits; keep a margin for the header.
constexpr std::size_t kMaxPoolBytes = 65000;
constexpr std::size_t kMaxEntries = 65535;
// Long strings gain nothing from the pool and would crowd it.
constexpr std::size_t kMaxPooledLength = 256;

}  // namespace

std::optional<std::uint16_t> StringPool::indexOf(const std::u16string& text) {
  if (auto found = indices_.find(text); found != indices_.end()) return found->second;
  if (text.size() > kMaxPooledLength) return std::nullopt;
  std::size_t size = text::utf16ToUtf8(text).size() + 1;
  if (strings_.size() >= kMaxEntries || bytes_ + size > kMaxPoolBytes) return std::nullopt;
  auto index = static_cast<std::uint16_t>(strings_.size());
  strings_.push_back(text);
  indices_.emplace(text, index);
  bytes_ += size;
  return index;
}

}  // namespace orv::as2c
