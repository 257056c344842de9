#include "player/avm1/PropertyMap.h"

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

namespace {

// Lower case of one code unit for the alphabets with case: Latin (with the
// extended blocks), Greek, Cyrillic, Armenian and full-width Latin.
char16_t foldChar(char16_t c) {
  auto evenPair = [](char16_t ch) { return static_cast<char16_t>(ch % 2 == 0 ? ch + 1 : ch); };
  auto oddPair = [](char16_t ch) { return static_cast<char16_t>(ch % 2 == 1 ? ch + 1 : ch); };
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c >= 0x100 && c <= 0x137) return evenPair(c);
  if (c >= 0x139 && c <= 0x148) return oddPair(c);
  if (c >= 0x14A && c <= 0x177) return evenPair(c);
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return oddPair(c);
  if (c >= 0x1C4 && c <= 0x1C6) return 0x1C6;
  if (c >= 0x1C7 && c <= 0x1C9) return 0x1C9;
  if (c >= 0x1CA && c <= 0x1CC) return 0x1CC;
  if (c >= 0x1CD && c <= 0x1DC) return oddPair(c);
  if (c >= 0x1DE && c <= 0x1EF) return evenPair(c);
  if (c >= 0x1F1 && c <= 0x1F3) return 0x1F3;
  if (c >= 0x1F8 && c <= 0x21F) return evenPair(c);
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 37);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 63);
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x460 && c <= 0x481) return evenPair(c);
  if (c >= 0x48A && c <= 0x4BF) return evenPair(c);
  if (c >= 0x4C1 && c <= 0x4CE) return oddPair(c);
  if (c >= 0x4D0 && c <= 0x52F) return evenPair(c);
  if (c >= 0x531 && c <= 0x556) return static_cast<char16_t>(c + 48);
  if (c >= 0x1E00 && c <= 0x1E95) return evenPair(c);
  if (c >= 0x1EA0 && c <= 0x1EFF) return evenPair(c);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
  return c;
}

}  // namespace

std::u16string foldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = foldChar(c);
  return out;
}

int PropertyMap::indexOf(std::u16string_view name, bool caseSensitive) const {
  auto it = byFolded_.find(foldCase(name));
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
  byFolded_[foldCase(name)].push_back(index);
  entries_.push_back(Entry{std::move(name), std::move(property), true});
  ++live_;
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
  for (std::uint32_t i = 0; i < entries_.size(); ++i)
    byFolded_[foldCase(entries_[i].name)].push_back(i);
}

}  // namespace avm1
