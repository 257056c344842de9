#pragma once

#include <string>
#include <vector>

#include "project/EmbeddedFile.h"

namespace orv {

class ModuleRegistry;

// Writes the project's runtime-module files into the folder as "0.ovd",
// "1.ovd", ... in project order and appends each written name (without the
// folder) to `written`. False at the first file that cannot be written in
// full; with no files nothing is written and the result is true.
bool writeRuntimeModuleFiles(const std::vector<EmbeddedFile>& files, const std::u16string& folder,
                             std::vector<std::u16string>& written);

// Start-up's runtime-module step: writes the project's libraries into the
// private temporary folder, loads that folder's libraries and, when that
// fails, those of the current working directory (whose result does not
// matter). False only when a file cannot be written, which ends start-up.
bool loadRuntimeModules(ModuleRegistry& registry, const std::vector<EmbeddedFile>& files,
                        const std::u16string& temporaryFolder,
                        const std::u16string& currentDirectory,
                        std::vector<std::u16string>& extractedFiles);

}  // namespace orv
