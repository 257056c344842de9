#pragma once

#include <cstdint>
#include <optional>

#include "project/Bytes.h"
#include "project/Scrambling.h"

namespace orv {

// A content stored zlib-compressed and then scrambled: the splash image, the
// tray icon and a form's shape bitmap. Absent when nothing is stored.
struct CompressedContent {
  Bytes stored;                     // as in the record: compressed, then scrambled
  std::int32_t uncompressedSize = 0;  // exact size of the decompressed data

  bool present() const { return !stored.empty(); }

  // Compresses and scrambles plain bytes; empty plain bytes make it absent.
  static CompressedContent fromPlain(const Bytes& plain, ContentKind kind);
  // Unscrambles a copy and decompresses it; nothing when absent, corrupt or
  // not exactly of the announced size.
  std::optional<Bytes> plain(ContentKind kind) const;

  bool operator==(const CompressedContent&) const = default;
};

}  // namespace orv
