#include "project/EmbeddedFile.h"

#include "project/ProjectReader.h"
#include "project/Scrambling.h"

namespace orv {

bool EmbeddedFile::read(ProjectReader& reader) {
  return reader.readInt32(reserved) && reader.readBytes(storedContents);
}

Bytes EmbeddedFile::plainContents() const {
  Bytes plain = storedContents;
  unscrambleContent(plain.data(), plain.size(), ContentKind::File);
  return plain;
}

void EmbeddedFile::setPlainContents(const Bytes& plain) {
  storedContents = plain;
  scrambleContent(storedContents.data(), storedContents.size(), ContentKind::File);
}

}  // namespace orv
