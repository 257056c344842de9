// Writes a few projects made by the writer as the fuzzer's first corpus.
#include <cstdio>
#include <string>

#include "project/ProjectSettings.h"
#include "project/ProjectWriter.h"
#include "util/file/WholeFile.h"

namespace {

orv::ProjectSettings seedProject(std::int32_t version, std::int32_t recordVersion) {
  orv::ProjectSettings p;
  p.formatVersion = version;
  p.title = u"seed";
  orv::FormDefinition form;
  form.recordVersion = recordVersion;
  form.name = u"main";
  form.setMovie({'F', 'W', 'S', 8, 40, 0, 0, 0});
  form.setShapeBitmap(orv::Bytes(300, 0x42));
  p.forms.push_back(form);
  orv::EmbeddedFile file;
  file.setPlainContents({1, 2, 3});
  p.runtimeModules.push_back(file);
  p.embeddedFiles[u"a.txt"] = file;
  p.secureVariables[u"s"] = orv::ProtectedString(u"value");
  p.globalVariables[u"g"] = orv::ProtectedString(u"global");
  p.reserved.list.push_back(orv::ProtectedString(u"x"));
  p.setSplashImage(orv::Bytes(500, 7));
  p.setTrayIcon(orv::Bytes(100, 9));
  p.password = u"pw";
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* name;
    std::int32_t version;
    std::int32_t record;
    orv::ProtectedStringEncoding encoding;
  } seeds[] = {
      {"v11", 11, 10, orv::ProtectedStringEncoding::Ciphertext},
      {"v11-text", 11, 10, orv::ProtectedStringEncoding::Text},
      {"v6", 6, 5, orv::ProtectedStringEncoding::Ciphertext},
      {"v1", 1, 1, orv::ProtectedStringEncoding::Ciphertext},
  };
  for (const auto& seed : seeds) {
    const auto block = orv::ProjectWriter({seed.encoding}).block(seedProject(seed.version, seed.record));
    const std::string path = folder + "/" + seed.name;
    if (!orv::file::writeWholeFile(std::u16string(path.begin(), path.end()), block)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
