// Feeds arbitrary bytes to the marker scan and the project parse, and pulls
// every content out of what was read, as the runtime would.
#include <cstddef>
#include <cstdint>

#include "project/ProjectReader.h"
#include "project/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::ProjectReader reader;
  reader.openMemory(data, size);
  if (!orv::findProjectBlock(reader)) {
    return 0;
  }
  orv::ProjectSettings project;
  project.read(reader);  // a partial project is still consumed below
  (void)project.splashImage();
  (void)project.trayIcon();
  for (const auto& form : project.forms) {
    (void)form.movieBytes();
    (void)form.previewMovieBytes();
    (void)form.shapeBitmap();
    (void)form.movieVersion();
  }
  for (const auto& [name, value] : project.secureVariables) (void)value.text();
  for (const auto& [name, value] : project.globalVariables) (void)value.text();
  for (const auto& [name, file] : project.embeddedFiles) (void)file.plainContents();
  return 0;
}
