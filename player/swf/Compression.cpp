#include "player/swf/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>

#ifdef ORV_SWF_HAVE_LZMA
#include <lzma.h>
#endif

namespace orv::swf {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kChunk = 64 * 1024;

uint32_t readLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void writeLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

BytesResult failure(std::string message) { return BytesResult{{}, std::move(message)}; }

#ifdef ORV_SWF_HAVE_LZMA
// ZWS: after the 8-byte header come the compressed length (4 bytes), the
// 5 bytes of LZMA properties and the raw LZMA data. liblzma's "alone"
// decoder reads the same properties followed by the 8-byte uncompressed
// size, so that header is put together here.
BytesResult inflateLzma(std::span<const uint8_t> data, size_t bodyLength) {
  if (data.size() < 9) return failure("the LZMA header of the movie is cut off");
  std::vector<uint8_t> alone(data.begin() + 4, data.begin() + 9);
  for (int i = 0; i < 8; ++i) alone.push_back(static_cast<uint8_t>(uint64_t{bodyLength} >> (8 * i)));
  alone.insert(alone.end(), data.begin() + 9, data.end());

  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return failure("the LZMA decoder did not start");
  BytesResult result;
  stream.next_in = alone.data();
  stream.avail_in = alone.size();
  lzma_ret status = LZMA_OK;
  while (status == LZMA_OK && result.bytes.size() < bodyLength) {
    size_t have = result.bytes.size();
    size_t grow = std::min(bodyLength - have, std::max(kChunk, have));
    result.bytes.resize(have + grow);
    stream.next_out = result.bytes.data() + have;
    stream.avail_out = grow;
    status = lzma_code(&stream, LZMA_FINISH);
    result.bytes.resize(have + grow - stream.avail_out);
  }
  lzma_end(&stream);
  if (status != LZMA_OK && status != LZMA_STREAM_END) {
    return failure(status == LZMA_BUF_ERROR ? "the LZMA data of the movie is cut off"
                                            : "the LZMA data of the movie is corrupt");
  }
  return result;
}
#endif

}  // namespace

bool lzmaSupported() {
#ifdef ORV_SWF_HAVE_LZMA
  return true;
#else
  return false;
#endif
}

BytesResult inflateZlib(std::span<const uint8_t> data, size_t limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return failure("the zlib decoder did not start");
  BytesResult result;
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK && result.bytes.size() < limit) {
    size_t have = result.bytes.size();
    size_t grow = std::min(limit - have, std::max(kChunk, have));
    result.bytes.resize(have + grow);
    stream.next_out = result.bytes.data() + have;
    stream.avail_out = static_cast<uInt>(grow);
    status = inflate(&stream, Z_NO_FLUSH);
    result.bytes.resize(have + grow - stream.avail_out);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (status == Z_STREAM_END || (status == Z_OK && result.bytes.size() == limit)) return result;
  if (status == Z_BUF_ERROR || status == Z_OK) return failure("the zlib data ends early");
  return failure(std::string("the zlib data is corrupt") + (stream.msg ? std::string(" (") + stream.msg + ")" : ""));
}

BytesResult decompressToFws(std::span<const uint8_t> file) {
  if (file.size() < kHeaderSize) {
    return failure("the file is too short for a movie header (" + std::to_string(file.size()) + " bytes)");
  }
  uint8_t kind = file[0];
  if ((kind != 'F' && kind != 'C' && kind != 'Z') || file[1] != 'W' || file[2] != 'S') {
    return failure("the file is not a movie (no FWS, CWS or ZWS signature)");
  }
  uint32_t declared = readLe32(&file[4]);
  if (declared < kHeaderSize) {
    return failure("the header declares a length of " + std::to_string(declared) + " bytes");
  }
  size_t bodyLength = declared - kHeaderSize;
  auto rest = file.subspan(kHeaderSize);
  BytesResult body;
  if (kind == 'F') {
    body.bytes.assign(rest.begin(), rest.begin() + std::min(rest.size(), bodyLength));
  } else if (kind == 'C') {
    body = inflateZlib(rest, bodyLength);
  } else {
#ifdef ORV_SWF_HAVE_LZMA
    body = inflateLzma(rest, bodyLength);
#else
    return failure(kLzmaUnsupported);
#endif
  }
  if (!body.ok()) return body;
  const uint8_t header[kHeaderSize] = {'F', 'W', 'S', file[3], 0, 0, 0, 0};
  body.bytes.insert(body.bytes.begin(), std::begin(header), std::end(header));
  writeLe32(&body.bytes[4], static_cast<uint32_t>(body.bytes.size()));
  return body;
}

std::vector<uint8_t> compressToCws(std::span<const uint8_t> fwsFile) {
  if (fwsFile.size() < kHeaderSize) return {};
  auto body = fwsFile.subspan(kHeaderSize);
  uLongf bound = compressBound(static_cast<uLong>(body.size()));
  std::vector<uint8_t> out(kHeaderSize + bound);
  std::copy(fwsFile.begin(), fwsFile.begin() + kHeaderSize, out.begin());
  out[0] = 'C';
  compress2(out.data() + kHeaderSize, &bound, body.data(), static_cast<uLong>(body.size()), Z_BEST_COMPRESSION);
  out.resize(kHeaderSize + bound);
  return out;
}

}  // namespace orv::swf
