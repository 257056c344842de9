#include "util/file/WholeFile.h"

#include <cstdio>
#include <limits>
#include <new>

#include "util/file/OpenFile.h"

namespace orv::file {
namespace {

// Length of an open file by seeking to its end; -1 when it cannot be taken.
long long fileLength(std::FILE* file) {
#ifdef _WIN32
  if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
  const long long length = _ftelli64(file);
  if (_fseeki64(file, 0, SEEK_SET) != 0) return -1;
#else
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  const long long length = ftello(file);
  if (fseeko(file, 0, SEEK_SET) != 0) return -1;
#endif
  return length;
}

bool readOpenFile(std::FILE* file, std::vector<std::uint8_t>& contents) {
  const long long length = fileLength(file);
  if (length < 0 || static_cast<unsigned long long>(length) > std::numeric_limits<std::size_t>::max()) {
    return false;
  }
  try {
    contents.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return std::fread(contents.data(), 1, contents.size(), file) == contents.size();
}

}  // namespace

bool readWholeFile(const std::u16string& path, std::vector<std::uint8_t>& contents) {
  contents.clear();
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) {
    return false;
  }
  const bool ok = readOpenFile(file, contents);
  std::fclose(file);
  if (!ok) {
    contents.clear();
    contents.shrink_to_fit();
  }
  return ok;
}

bool writeWholeFile(const std::u16string& path, const void* bytes, std::size_t length) {
  std::FILE* file = openFile(path, "wb+");
  if (file == nullptr) {
    return false;
  }
  bool ok = length == 0 || (bytes != nullptr && std::fwrite(bytes, 1, length, file) == length);
  // A write can still fail when the stream's buffer goes out at close.
  if (std::fclose(file) != 0) {
    ok = false;
  }
  return ok;
}

}  // namespace orv::file
