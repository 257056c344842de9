#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "project/Bytes.h"

namespace orv {

class ProjectSettings;

// How protected strings go into the record.
enum class ProtectedStringEncoding {
  Ciphertext,  // kind 1: the ciphertext as it is held
  Text,        // kind 0: the decrypted value as a scrambled text, encrypted again on reading
};

struct ProjectWriterOptions {
  ProtectedStringEncoding variables = ProtectedStringEncoding::Ciphertext;
};

// Serialises a project model into the block format: the marker, then the
// record under the model's format version and each form's record version.
// Texts are scrambled here; contents are already held scrambled (and
// compressed) by the model. A model that the format cannot hold (a content or
// a count beyond the int32 range) gives an empty result or false.
class ProjectWriter {
 public:
  explicit ProjectWriter(ProjectWriterOptions options = {}) : options_(options) {}

  // Marker and record.
  Bytes block(const ProjectSettings& project) const;
  // The record alone, without the marker.
  Bytes record(const ProjectSettings& project) const;
  // As block(), and the offset after every field written (for tests that
  // truncate the block at field boundaries).
  Bytes block(const ProjectSettings& project, std::vector<std::size_t>& fieldEnds) const;

  // Writes the block to a file of its own (the fallback project file).
  bool writeProjectFile(const ProjectSettings& project, const std::u16string& path) const;
  // Writes the runtime's bytes followed by the block.
  bool writeExecutable(const Bytes& runtime, const ProjectSettings& project,
                       const std::u16string& path) const;

 private:
  ProjectWriterOptions options_;
};

}  // namespace orv
