/*
 * Writes a whole file under a temporary name and then renames it over the target. The order is
 * fixed: write, close, then rename; each failure after the temporary file was opened removes it
 * again, and the old target stays until the rename succeeds.
 */
#include "tools/orvpack/ReplacingWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "util/file/OpenFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orv::pack {

namespace fs = std::filesystem;

namespace {

// A name beside the output that no file has yet.
fs::path temporaryBeside(const fs::path& path) {
  std::random_device random;
  for (;;) {
    fs::path temporary = path;
    // The suffix is added to the full output path, so the temporary file lies in the same folder
    // and the rename does not have to cross volumes.
    temporary += ".orvpack-" + std::to_string(random() & 0xFFFFFF) + ".tmp";
    std::error_code error;  // an unreadable folder fails later, when the file is opened
    if (!fs::exists(temporary, error)) return temporary;
  }
}

// Both calls replace an existing file at `to`; the Windows one needs the flag to do so.
bool replaceFile(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::string writeReplacing(const fs::path& path, const Bytes& bytes) {
  const fs::path temporary = temporaryBeside(path);
  std::FILE* file = file::openFile(temporary.u16string(), "wb");
  if (file == nullptr) return std::string("cannot create a file in the output folder: ") + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only at closing, so a full disk can show up here even after
  // fwrite succeeded. The file is closed whether or not the write worked, since Windows does not
  // let an open file be removed or renamed this way.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot write the output (is the disk full?)";
  }
  if (!replaceFile(temporary, path)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot put the output in place (is it open in another program, or a folder?)";
  }
  return {};
}

}  // namespace orv::pack
