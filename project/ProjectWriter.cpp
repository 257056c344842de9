#include "project/ProjectWriter.h"

#include <limits>
#include <new>
#include <stdexcept>

#include "project/BlockMarker.h"
#include "project/ProjectSettings.h"
#include "project/Scrambling.h"
#include "util/file/WholeFile.h"
#include "util/text/Utf8.h"

namespace orv {
namespace {

// Appends fields in the record's encodings and notes where each one ends.
class RecordBuilder {
 public:
  RecordBuilder(Bytes& out, std::vector<std::size_t>* fieldEnds) : out_(out), fieldEnds_(fieldEnds) {}

  void raw(const std::uint8_t* bytes, std::size_t count) {
    out_.insert(out_.end(), bytes, bytes + count);
    endField();
  }

  void int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    raw(bytes, sizeof bytes);
  }

  void boolean(bool value) { int32(value ? 1 : 0); }

  void text(std::u16string_view value) {
    std::string utf8 = text::utf16ToUtf8(value);
    scrambleText(reinterpret_cast<std::uint8_t*>(utf8.data()), utf8.size());
    lengthThenBytes(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  }

  void bytes(const Bytes& value) { lengthThenBytes(value.data(), value.size()); }

  void compressed(const CompressedContent& content) {
    int32(checkedLength(content.stored.size()));
    int32(content.uncompressedSize);
    if (!content.stored.empty()) raw(content.stored.data(), content.stored.size());
  }

 private:
  void lengthThenBytes(const std::uint8_t* data, std::size_t count) {
    int32(checkedLength(count));
    if (count > 0) raw(data, count);
  }

  // The format counts in int32; a content that large cannot be packed, and
  // writing a wrapped length would corrupt every field after it.
  static std::int32_t checkedLength(std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::length_error("content too large for the project format");
    }
    return static_cast<std::int32_t>(count);
  }

  void endField() {
    if (fieldEnds_ != nullptr) fieldEnds_->push_back(out_.size());
  }

  Bytes& out_;
  std::vector<std::size_t>* fieldEnds_;
};

class RecordWriter {
 public:
  RecordWriter(RecordBuilder& out, const ProjectWriterOptions& options) : out_(out), options_(options) {}

  void project(const ProjectSettings& p) {
    const std::int32_t v = p.formatVersion;
    out_.int32(v);
    out_.int32(p.projectType);
    out_.text(p.title);
    out_.text(p.reserved.textA);
    out_.boolean(p.showTrayIcon);
    out_.boolean(p.showInTaskbar);
    out_.boolean(p.showSplash);
    out_.text(p.reserved.textB);
    out_.int32(p.splashWidth);
    out_.int32(p.splashHeight);
    out_.int32(p.splashDuration);
    count(p.forms.size());
    for (const auto& form : p.forms) this->form(form);
    if (v >= 2) {
      count(p.runtimeModules.size());
      for (const auto& module : p.runtimeModules) file(module);
    }
    if (v >= 3) variables(p.secureVariables);
    if (v >= 4) {
      count(p.embeddedFiles.size());
      for (const auto& [name, embedded] : p.embeddedFiles) {
        out_.text(name);
        file(embedded);
      }
    }
    if (v >= 5) {
      count(p.reserved.list.size());
      for (const auto& entry : p.reserved.list) protectedString(entry);
      for (const auto value : p.reserved.ints) out_.int32(value);
      out_.boolean(p.reserved.flag);
      out_.text(p.reserved.text);
      out_.boolean(p.passwordProtected);
      out_.int32(p.reserved.afterPasswordFlag);
    }
    if (v >= 6) out_.compressed(p.storedSplashImage);
    if (v >= 7) out_.text(p.password);
    if (v >= 8) out_.compressed(p.storedTrayIcon);
    if (v >= 9) variables(p.globalVariables);
    if (v >= 10) {
      for (const auto& text : p.reserved.texts) out_.text(text);
    }
    if (v >= 11) out_.boolean(p.reserved.lastFlag);
  }

 private:
  void form(const FormDefinition& f) {
    const std::int32_t r = f.recordVersion;
    out_.int32(r);
    out_.text(f.name);
    out_.boolean(f.centred);
    out_.int32(f.x);
    out_.int32(f.y);
    out_.int32(f.sizeUnit);
    out_.int32(f.width);
    out_.int32(f.height);
    out_.int32(f.formType);
    out_.int32(f.windowStyle);
    out_.boolean(f.maximizeBox);
    out_.boolean(f.minimizeBox);
    out_.boolean(f.systemMenu);
    out_.int32(f.initialState);
    out_.boolean(f.scaleToWindow);
    out_.boolean(f.keepAspectRatio);
    out_.boolean(f.visible);
    out_.boolean(f.topmost);
    out_.int32(f.reservedInts[0]);
    out_.int32(f.reservedInts[1]);
    out_.int32(f.alpha);
    out_.int32(f.fadeInterval);
    out_.int32(f.fadeIn);
    out_.int32(f.fadeOut);
    out_.text(f.reservedText);
    out_.boolean(f.escapeKey);
    out_.boolean(f.altF4);
    out_.bytes(f.storedMovie);
    if (r >= 2) out_.compressed(f.storedShapeBitmap);
    if (r >= 3) out_.int32(f.backgroundColour);
    if (r >= 4) out_.boolean(f.noCaption);
    if (r >= 5) {
      out_.int32(f.leftButtonMode);
      out_.int32(f.middleButtonMode);
      out_.int32(f.rightButtonMode);
    }
    if (r >= 6) out_.text(f.title);
    if (r >= 7) out_.int32(f.positionUnit);
    if (r >= 8) {
      out_.bytes(f.storedPreviewMovie);
      out_.bytes(f.storedFurtherContent);
    }
    if (r >= 9) {
      out_.boolean(f.fixedPlayerSize);
      out_.int32(f.surroundColour);
    }
    if (r >= 10) {
      out_.int32(f.fixedPlayerWidth);
      out_.int32(f.fixedPlayerHeight);
    }
  }

  void file(const EmbeddedFile& embedded) {
    out_.int32(embedded.reserved);
    out_.bytes(embedded.storedContents);
  }

  void variables(const std::map<std::u16string, ProtectedString>& map) {
    count(map.size());
    for (const auto& [name, value] : map) {
      out_.text(name);
      protectedString(value);
    }
  }

  void protectedString(const ProtectedString& value) {
    if (options_.variables == ProtectedStringEncoding::Ciphertext) {
      out_.int32(ProtectedString::kKindCiphertext);
      out_.bytes(value.ciphertext());
    } else {
      out_.int32(ProtectedString::kKindText);
      out_.text(value.text());
    }
  }

  void count(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::length_error("too many records for the project format");
    }
    out_.int32(static_cast<std::int32_t>(n));
  }

  RecordBuilder& out_;
  const ProjectWriterOptions& options_;
};

// Appends the block (or the record alone) to `out`; false, with `out` as it
// was, when a count or a content does not fit the format's int32 fields.
bool writeBlock(const ProjectSettings& project, const ProjectWriterOptions& options, bool withMarker,
                Bytes& out, std::vector<std::size_t>* fieldEnds) {
  const std::size_t start = out.size();
  try {
    RecordBuilder builder(out, fieldEnds);
    if (withMarker) {
      const auto marker = blockMarker();
      builder.raw(marker.data(), marker.size());
    }
    RecordWriter(builder, options).project(project);
    return true;
  } catch (const std::length_error&) {
  } catch (const std::bad_alloc&) {
  }
  out.resize(start);
  if (fieldEnds != nullptr) fieldEnds->clear();
  return false;
}

}  // namespace

Bytes ProjectWriter::block(const ProjectSettings& project) const {
  Bytes out;
  writeBlock(project, options_, true, out, nullptr);
  return out;
}

Bytes ProjectWriter::record(const ProjectSettings& project) const {
  Bytes out;
  writeBlock(project, options_, false, out, nullptr);
  return out;
}

Bytes ProjectWriter::block(const ProjectSettings& project, std::vector<std::size_t>& fieldEnds) const {
  Bytes out;
  fieldEnds.clear();
  writeBlock(project, options_, true, out, &fieldEnds);
  return out;
}

bool ProjectWriter::writeProjectFile(const ProjectSettings& project, const std::u16string& path) const {
  Bytes out;
  return writeBlock(project, options_, true, out, nullptr) && file::writeWholeFile(path, out);
}

bool ProjectWriter::writeExecutable(const Bytes& runtime, const ProjectSettings& project,
                                    const std::u16string& path) const {
  Bytes out = runtime;
  return writeBlock(project, options_, true, out, nullptr) && file::writeWholeFile(path, out);
}

}  // namespace orv
