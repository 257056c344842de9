#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::file {

// Reads the whole file (binary). True only when the file opened, its length
// could be taken and every byte was read; on failure `contents` is empty.
bool readWholeFile(const std::u16string& path, std::vector<std::uint8_t>& contents);

// Creates or truncates the file and writes the bytes. True only when the file
// opened and every byte was written; the file is closed in every case.
bool writeWholeFile(const std::u16string& path, const void* bytes, std::size_t length);

inline bool writeWholeFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  return writeWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace orv::file
