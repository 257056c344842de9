// Manifest text from the fuzzer: it must be packed or refused with a
// ManifestError, never crash or throw anything else.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "tools/orvpack/ManifestError.h"
#include "tools/orvpack/ManifestReader.h"

namespace {

std::filesystem::path gFolder;

void writeFile(const char* name, std::string_view bytes) {
  std::ofstream(gFolder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The files the seeds name, so that inputs reach the form and content checks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gFolder = std::filesystem::temp_directory_path() / ("orvpack-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(gFolder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
  // A movie with a 600 x 600 stage, the header of a 1 x 1 BMP picture, an icon header.
  writeFile("movie.swf", std::string_view("FWS\x08\x1a\x00\x00\x00\x78\x00\x05\xdc\x00\x00\x17\x70\x00\x00\x0c\x01\x00\x40\x00\x00\x00\x00", 26));
  std::string bitmap(58, '\0');
  bitmap[0] = 'B';
  bitmap[1] = 'M';
  bitmap[10] = 54;
  bitmap[14] = 40;
  bitmap[18] = 1;
  bitmap[22] = 1;
  writeFile("picture.bmp", bitmap);
  writeFile("app.ico", std::string_view("\x00\x00\x01\x00\x01\x00zzzzzzzz", 14));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    orv::pack::readManifest(std::string_view(reinterpret_cast<const char*>(data), size), gFolder);
  } catch (const orv::pack::ManifestError&) {
  }
  return 0;
}
