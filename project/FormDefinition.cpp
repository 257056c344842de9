#include "project/FormDefinition.h"

#include <new>

#include "project/ProjectReader.h"
#include "project/Scrambling.h"
#include "util/file/WholeFile.h"

namespace orv {
namespace {

// Byte 3 of an SWF file is its version.
constexpr std::size_t kSwfVersionOffset = 3;

std::optional<Bytes> unscrambledCopy(const Bytes& stored) {
  Bytes copy;
  try {
    copy = stored;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  unscrambleContent(copy.data(), copy.size(), ContentKind::Movie);
  return copy;
}

Bytes scrambledMovie(const Bytes& plain) {
  Bytes stored = plain;
  scrambleContent(stored.data(), stored.size(), ContentKind::Movie);
  return stored;
}

}  // namespace

bool FormDefinition::read(ProjectReader& r) {
  std::int32_t version = 0;
  if (!r.readInt32(version)) return false;
  recordVersion = version;
  const bool always =
      r.readText(name, true) && r.readBool(centred) && r.readInt32(x) && r.readInt32(y) &&
      r.readInt32(sizeUnit) && r.readInt32(width) && r.readInt32(height) && r.readInt32(formType) &&
      r.readInt32(windowStyle) && r.readBool(maximizeBox) && r.readBool(minimizeBox) &&
      r.readBool(systemMenu) && r.readInt32(initialState) && r.readBool(scaleToWindow) &&
      r.readBool(keepAspectRatio) && r.readBool(visible) && r.readBool(topmost) &&
      r.readInt32(reservedInts[0]) && r.readInt32(reservedInts[1]) && r.readInt32(alpha) &&
      r.readInt32(fadeInterval) && r.readInt32(fadeIn) && r.readInt32(fadeOut) &&
      r.readText(reservedText, true) && r.readBool(escapeKey) && r.readBool(altF4) &&
      r.readBytes(storedMovie);
  if (!always) return false;
  if (version >= 2 && !storedShapeBitmap.read(r)) return false;
  if (version >= 3 && !r.readInt32(backgroundColour)) return false;
  if (version >= 4 && !r.readBool(noCaption)) return false;
  if (version >= 5 &&
      !(r.readInt32(leftButtonMode) && r.readInt32(middleButtonMode) && r.readInt32(rightButtonMode))) {
    return false;
  }
  if (version >= 6) {
    // An empty stored title is an empty title, not the default.
    std::u16string storedTitle;
    if (!r.readText(storedTitle, true)) return false;
    title = std::move(storedTitle);
  }
  if (version >= 7 && !r.readInt32(positionUnit)) return false;
  if (version >= 8 && !(r.readBytes(storedPreviewMovie) && r.readBytes(storedFurtherContent))) {
    return false;
  }
  if (version >= 9 && !(r.readBool(fixedPlayerSize) && r.readInt32(surroundColour))) return false;
  if (version >= 10 && !(r.readInt32(fixedPlayerWidth) && r.readInt32(fixedPlayerHeight))) {
    return false;
  }
  return true;
}

std::optional<Bytes> FormDefinition::movieBytes() const { return unscrambledCopy(storedMovie); }

std::optional<Bytes> FormDefinition::previewMovieBytes() const {
  return unscrambledCopy(storedPreviewMovie);
}

std::optional<Bytes> FormDefinition::shapeBitmap() const {
  return storedShapeBitmap.plain(ContentKind::Movie);
}

bool FormDefinition::writeMovie(const std::u16string& path) const {
  const auto movie = movieBytes();
  return movie && file::writeWholeFile(path, *movie);
}

int FormDefinition::movieVersion() const {
  if (storedMovie.size() <= kSwfVersionOffset) {
    return -1;
  }
  return storedMovie[kSwfVersionOffset] ^
         contentMask(storedMovie.size(), kSwfVersionOffset, ContentKind::Movie);
}

void FormDefinition::setMovieVersion(int version) {
  if (storedMovie.size() <= kSwfVersionOffset) {
    return;
  }
  storedMovie[kSwfVersionOffset] = static_cast<std::uint8_t>(
      static_cast<std::uint8_t>(version) ^
      contentMask(storedMovie.size(), kSwfVersionOffset, ContentKind::Movie));
}

bool FormDefinition::loadMovieFile(const std::u16string& path) {
  Bytes contents;
  if (!file::readWholeFile(path, contents)) {
    return false;
  }
  scrambleContent(contents.data(), contents.size(), ContentKind::Movie);
  storedMovie = std::move(contents);
  return true;
}

void FormDefinition::setMovie(const Bytes& plain) { storedMovie = scrambledMovie(plain); }

void FormDefinition::setPreviewMovie(const Bytes& plain) { storedPreviewMovie = scrambledMovie(plain); }

void FormDefinition::setShapeBitmap(const Bytes& plain) {
  storedShapeBitmap = CompressedContent::fromPlain(plain, ContentKind::Movie);
}

}  // namespace orv
