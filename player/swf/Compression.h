#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::swf {

struct BytesResult {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// The message for ZWS movies in a build without an LZMA decoder.
inline constexpr const char* kLzmaUnsupported =
    "LZMA-compressed (ZWS) movies are not supported by this build";

// True when this build can read ZWS movies.
bool lzmaSupported();

// The whole movie file uncompressed: the 8-byte header (signature "FWS",
// the version, the true length) followed by the body. FWS input comes back
// as it is, cut to its declared length. The packager uses it to store ZWS
// movies as FWS for runtimes without LZMA.
BytesResult decompressToFws(std::span<const uint8_t> file);

// zlib-compresses a whole FWS movie into CWS.
std::vector<uint8_t> compressToCws(std::span<const uint8_t> fwsFile);

// Inflates a zlib stream into at most `limit` bytes; the output grows with
// what the stream really holds, never with what a header claims.
BytesResult inflateZlib(std::span<const uint8_t> data, size_t limit);

}  // namespace orv::swf
