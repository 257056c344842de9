#pragma once

// Test helper: an FWS movie re-encoded as ZWS with liblzma (native tree only).

#include <gtest/gtest.h>
#include <lzma.h>

#include <cstdint>
#include <vector>

namespace orv::swf::testing {

// ZWS: 4-byte compressed length, 5 bytes of LZMA properties, raw LZMA data.
inline std::vector<uint8_t> toZws(const std::vector<uint8_t>& fws) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream stream = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
  std::vector<uint8_t> alone(fws.size() * 2 + 1024);
  stream.next_in = fws.data() + 8;
  stream.avail_in = fws.size() - 8;
  stream.next_out = alone.data();
  stream.avail_out = alone.size();
  EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  alone.resize(alone.size() - stream.avail_out);
  lzma_end(&stream);
  // The "alone" format: 5 property bytes, 8 bytes of size, then the data.
  std::vector<uint8_t> zws{'Z', 'W', 'S', fws[3], fws[4], fws[5], fws[6], fws[7]};
  uint32_t compressedLength = static_cast<uint32_t>(alone.size() - 13);
  for (int i = 0; i < 4; ++i) zws.push_back(static_cast<uint8_t>(compressedLength >> (8 * i)));
  zws.insert(zws.end(), alone.begin(), alone.begin() + 5);
  zws.insert(zws.end(), alone.begin() + 13, alone.end());
  return zws;
}

}  // namespace orv::swf::testing
