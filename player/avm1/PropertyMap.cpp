#include "player/avm1/PropertyMap.h"

#include "player/avm1/CaseMapping.h"

namespace avm1 {

bool visibleToVersion(std::uint16_t flags, int swfVersion) {
  if ((flags & propflags::Version6) && swfVersion < 6) return false;
  if ((flags & propflags::HiddenFromSwf6) && swfVersion == 6) return false;
  if ((flags & propflags::Version7) && swfVersion < 7) return false;
  if ((flags & propflags::Version8) && swfVersion < 8) return false;
  if ((flags & propflags::Version9) && swfVersion < 9) return false;
  if ((flags & propflags::Version10) && swfVersion < 10) return false;
  return true;
}

std::u16string foldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = lowerCase(c);
  return out;
}

std::size_t PropertyMap::FoldedHash::operator()(std::u16string_view name) const {
  // FNV-1a over the folded code units.
  std::size_t h = 14695981039346656037ull;
  for (char16_t c : name) {
    h ^= lowerCase(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool PropertyMap::FoldedEqual::operator()(std::u16string_view a, std::u16string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && lowerCase(a[i]) != lowerCase(b[i])) return false;
  return true;
}

int PropertyMap::indexOf(std::u16string_view name, bool caseSensitive) const {
  if (byFolded_.empty()) {
    const FoldedEqual sameFolded;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.alive) continue;
      if (caseSensitive ? e.name == name : sameFolded(e.name, name)) return static_cast<int>(i);
    }
    return -1;
  }
  auto it = byFolded_.find(name);
  if (it == byFolded_.end()) return -1;
  for (std::uint32_t index : it->second) {
    const Entry& e = entries_[index];
    if (!e.alive) continue;
    if (!caseSensitive || e.name == name) return static_cast<int>(index);
  }
  return -1;
}

Property* PropertyMap::find(std::u16string_view name, bool caseSensitive) {
  int i = indexOf(name, caseSensitive);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

const Property* PropertyMap::find(std::u16string_view name, bool caseSensitive) const {
  int i = indexOf(name, caseSensitive);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

const std::u16string* PropertyMap::storedName(std::u16string_view name, bool caseSensitive) const {
  int i = indexOf(name, caseSensitive);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].name;
}

Property& PropertyMap::add(std::u16string name, Property property) {
  auto index = static_cast<std::uint32_t>(entries_.size());
  // Most objects hold a few properties (a prototype link, a constructor, some
  // members): one allocation for them instead of a regrowth per add.
  if (entries_.capacity() == 0) entries_.reserve(4);
  if (!byFolded_.empty())
    byFolded_[foldCase(name)].push_back(index);
  entries_.push_back(Entry{std::move(name), std::move(property), true});
  ++live_;
  if (byFolded_.empty() && entries_.size() >= kIndexFrom) rebuildIndex();
  return entries_.back().property;
}

bool PropertyMap::erase(std::u16string_view name, bool caseSensitive) {
  int i = indexOf(name, caseSensitive);
  if (i < 0) return false;
  Entry& e = entries_[static_cast<std::size_t>(i)];
  e.alive = false;
  e.property = Property{};
  --live_;
  if (entries_.size() > 16 && live_ < entries_.size() / 2) rebuildIndex();
  return true;
}

void PropertyMap::rebuildIndex() {
  std::vector<Entry> kept;
  kept.reserve(live_);
  for (Entry& e : entries_)
    if (e.alive) kept.push_back(std::move(e));
  entries_ = std::move(kept);
  byFolded_.clear();
  if (entries_.size() < kIndexFrom) return;
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    byFolded_[foldCase(entries_[i].name)].push_back(i);
}

}  // namespace avm1
