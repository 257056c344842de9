/*
 * Writes embedded libraries to disk and then has the registry load them from there. All files must
 * be written before any library is loaded; a failed write returns before the registry is touched.
 */
#include "bridge/RuntimeModuleFiles.h"

#include "bridge/ModuleRegistry.h"
#include "util/file/WholeFile.h"
#include "util/system/SystemHelper.h"
#include "util/text/Number.h"

namespace orv {

bool writeRuntimeModuleFiles(const std::vector<EmbeddedFile>& files, const std::u16string& folder,
                             std::vector<std::u16string>& written) {
  std::u16string prefix = folder;
  // Folder "tmp" gets a separator added, while an empty folder stays empty, so the names are then
  // relative to the current directory.
  if (!prefix.empty() && prefix.back() != kPathSeparator) prefix.push_back(kPathSeparator);
  for (std::size_t index = 0; index < files.size(); ++index) {
    const std::u16string name = text::formatInt(static_cast<std::int64_t>(index)) + u".ovd";
    if (!file::writeWholeFile(prefix + name, files[index].plainContents())) return false;
    // Recorded only after a full write, so after a failure the list still names the files
    // completed before it.
    written.push_back(name);
  }
  return true;
}

bool loadRuntimeModules(ModuleRegistry& registry, const std::vector<EmbeddedFile>& files,
                        const std::u16string& temporaryFolder,
                        const std::u16string& currentDirectory,
                        std::vector<std::u16string>& extractedFiles) {
  if (!writeRuntimeModuleFiles(files, temporaryFolder, extractedFiles)) return false;
  if (!registry.loadModuleDirectory(temporaryFolder)) registry.loadModuleDirectory(currentDirectory);
  return true;
}

}  // namespace orv
