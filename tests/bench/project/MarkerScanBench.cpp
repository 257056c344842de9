// The marker scan over a 64 MB file whose block stands at its end, against
// memchr stepping through the same bytes from one first-marker byte to the
// next (the least any scan keyed on the first byte has to do).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "project/BlockMarker.h"
#include "project/ProjectReader.h"
#include "project/ProjectSettings.h"
#include "project/ProjectWriter.h"
#include "util/file/WholeFile.h"

namespace {

constexpr std::size_t kFileSize = 64u << 20;

struct ScanFile {
  std::filesystem::path path;
  orv::Bytes bytes;

  ScanFile() : path(std::filesystem::temp_directory_path() / "orv-bench-scan.bin") {
    orv::ProjectSettings project;
    project.title = u"bench";
    const orv::Bytes block = orv::ProjectWriter().block(project);
    // Random bytes stand in for the runtime's image: every value occurs,
    // the marker's first byte about once in 256.
    std::mt19937_64 random(7);
    bytes.resize(kFileSize - block.size());
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const std::uint64_t value = random();
      std::memcpy(&bytes[i], &value, 8);
    }
    bytes.insert(bytes.end(), block.begin(), block.end());
    orv::file::writeWholeFile(path.u16string(), bytes);
  }
  ~ScanFile() { std::filesystem::remove(path); }
};

ScanFile& scanFile() {
  static ScanFile file;
  return file;
}

void BM_FindProjectBlock(benchmark::State& state) {
  ScanFile& file = scanFile();
  for (auto _ : state) {
    orv::ProjectReader reader;
    if (!reader.open(file.path.u16string(), "rb") || !orv::findProjectBlock(reader)) {
      state.SkipWithError("block not found");
      break;
    }
    benchmark::DoNotOptimize(reader.remaining());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_FindProjectBlock)->Unit(benchmark::kMillisecond);

void BM_MemchrSameBytes(benchmark::State& state) {
  ScanFile& file = scanFile();
  const std::uint8_t first = orv::blockMarker()[0];
  for (auto _ : state) {
    const std::uint8_t* p = file.bytes.data();
    const std::uint8_t* const end = p + file.bytes.size();
    std::size_t hits = 0;
    while (const void* hit = std::memchr(p, first, end - p)) {
      p = static_cast<const std::uint8_t*>(hit) + 1;
      ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_MemchrSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
