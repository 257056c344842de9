/*
 * Copies embedded files from the application services to disk or turns them into text.
 * extractAllTo filters the names with leavesFolder, builds each target with joinFolder and hands
 * it to extractToFile.
 */
#include "modules/library/EmbeddedFileWriter.h"

#include <cstdio>

#include "modules/ApplicationServices.h"
#include "util/file/OpenFile.h"
#include "util/system/SystemHelper.h"

namespace orv::library {
namespace {

bool isSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

std::u16string joinFolder(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
  path += name;
  return path;
}

// Checks the start of the name for a root or a drive, then compares each element between
// separators with "..". "a/../b" splits into "a", ".." and "b" and is refused; "a..b" is a single
// element and passes. Both slashes count as separators on every platform.
bool leavesFolder(std::u16string_view name) {
  if (name.empty()) return false;
  if (isSeparator(name.front())) return true;
  if (name.size() >= 2 && name[1] == u':') return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == u"..") return true;
    // Skips the separator. After the last element start becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

void extractToFile(ApplicationServices& app, const std::u16string& fileName,
                   const std::u16string& targetPath) {
  if (fileName.empty() || targetPath.empty()) return;
  // The contents are fetched before the target is opened, so an unknown name does not truncate an
  // existing file.
  const std::optional<std::vector<std::uint8_t>> contents = app.embeddedFileContents(fileName);
  if (!contents) return;
  std::FILE* file = file::openFile(targetPath, "wb+");
  if (!file) return;
  // An empty embedded file still produces an empty target, because opening has already created it.
  if (!contents->empty()) std::fwrite(contents->data(), 1, contents->size(), file);
  std::fclose(file);
}

void extractAllTo(ApplicationServices& app, const std::u16string& folder) {
  if (folder.empty()) return;
  for (const std::u16string& name : app.embeddedFileNames()) {
    // The names come from the packaged project and are written below a
    // folder the movie chose; one that climbs out could overwrite anything.
    if (leavesFolder(name)) continue;
    extractToFile(app, name, joinFolder(folder, name));
  }
}

std::u16string fileAsText(ApplicationServices& app, const std::u16string& fileName) {
  if (fileName.empty()) return {};
  const std::optional<std::vector<std::uint8_t>> contents = app.embeddedFileContents(fileName);
  if (!contents) return {};
  // The size is passed explicitly because the bytes carry no terminator of their own.
  return SystemHelper::instance().toWideText(
      std::string_view(reinterpret_cast<const char*>(contents->data()), contents->size()));
}

}  // namespace orv::library
