#include "project/ProjectSettings.h"

#include "project/ProjectReader.h"

namespace orv {
namespace {

// The fewest bytes each kind of record can take, so that a count the rest of
// the stream cannot hold fails before anything is read or allocated for it.
constexpr std::uint64_t kMinimumFormBytes = 28 * 4;      // the always-present fields
constexpr std::uint64_t kMinimumFileBytes = 2 * 4;       // int32 and an empty bytes field
constexpr std::uint64_t kMinimumProtectedBytes = 2 * 4;  // kind and an empty value
constexpr std::uint64_t kMinimumNameBytes = 4;           // an empty text

// Reads a record count. A negative count is as corrupt as one too large for
// the rest of the stream; both fail the parse.
bool readCount(ProjectReader& reader, std::uint64_t minimumBytesEach, std::int32_t& count) {
  return reader.readInt32(count) && count >= 0 &&
         reader.canHold(static_cast<std::uint64_t>(count), minimumBytesEach);
}

template <typename Record>
bool readList(ProjectReader& reader, std::uint64_t minimumBytesEach, std::vector<Record>& list) {
  std::int32_t count = 0;
  if (!readCount(reader, minimumBytesEach, count)) return false;
  // No reserve: the list grows with the records actually read.
  list.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    Record record;
    if (!record.read(reader)) return false;
    list.push_back(std::move(record));
  }
  return true;
}

// Name and value pairs; a name read twice keeps the value read last.
template <typename Value>
bool readMap(ProjectReader& reader, std::uint64_t minimumValueBytes,
             std::map<std::u16string, Value>& map) {
  std::int32_t count = 0;
  if (!readCount(reader, kMinimumNameBytes + minimumValueBytes, count)) return false;
  map.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    std::u16string name;
    Value value;
    if (!reader.readText(name, true) || !value.read(reader)) return false;
    map.insert_or_assign(std::move(name), std::move(value));
  }
  return true;
}

template <typename Value>
const Value* lookup(const std::map<std::u16string, Value>& map, const std::u16string& name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

bool ProjectSettings::read(ProjectReader& r) {
  std::int32_t version = 0;
  if (!r.readInt32(version)) return false;
  formatVersion = version;
  const bool always =
      r.readInt32(projectType) && r.readText(title, true) && r.readText(reserved.textA, true) &&
      r.readBool(showTrayIcon) && r.readBool(showInTaskbar) && r.readBool(showSplash) &&
      r.readText(reserved.textB, true) && r.readInt32(splashWidth) && r.readInt32(splashHeight) &&
      r.readInt32(splashDuration) && readList(r, kMinimumFormBytes, forms);
  if (!always) return false;
  if (version >= 2 && !readList(r, kMinimumFileBytes, runtimeModules)) return false;
  if (version >= 3 && !readMap(r, kMinimumProtectedBytes, secureVariables)) return false;
  if (version >= 4 && !readMap(r, kMinimumFileBytes, embeddedFiles)) return false;
  if (version >= 5) {
    const bool ok = readList(r, kMinimumProtectedBytes, reserved.list) &&
                    r.readInt32(reserved.ints[0]) && r.readInt32(reserved.ints[1]) &&
                    r.readInt32(reserved.ints[2]) && r.readInt32(reserved.ints[3]) &&
                    r.readBool(reserved.flag) && r.readText(reserved.text, true) &&
                    r.readBool(passwordProtected) && r.readInt32(reserved.afterPasswordFlag);
    if (!ok) return false;
  }
  if (version >= 6 && !storedSplashImage.read(r)) return false;
  if (version >= 7 && !r.readText(password, true)) return false;
  if (version >= 8 && !storedTrayIcon.read(r)) return false;
  if (version >= 9 && !readMap(r, kMinimumProtectedBytes, globalVariables)) return false;
  if (version >= 10) {
    for (auto& text : reserved.texts) {
      if (!r.readText(text, true)) return false;
    }
  }
  if (version >= 11 && !r.readBool(reserved.lastFlag)) return false;
  return true;
}

std::optional<Bytes> ProjectSettings::splashImage() const {
  return storedSplashImage.plain(ContentKind::Splash);
}

std::optional<Bytes> ProjectSettings::trayIcon() const { return storedTrayIcon.plain(ContentKind::Icon); }

void ProjectSettings::setSplashImage(const Bytes& plain) {
  storedSplashImage = CompressedContent::fromPlain(plain, ContentKind::Splash);
}

void ProjectSettings::setTrayIcon(const Bytes& plain) {
  storedTrayIcon = CompressedContent::fromPlain(plain, ContentKind::Icon);
}

const EmbeddedFile* ProjectSettings::findEmbeddedFile(const std::u16string& name) const {
  return lookup(embeddedFiles, name);
}

const ProtectedString* ProjectSettings::secureVariable(const std::u16string& name) const {
  return lookup(secureVariables, name);
}

const ProtectedString* ProjectSettings::globalVariable(const std::u16string& name) const {
  return lookup(globalVariables, name);
}

}  // namespace orv
