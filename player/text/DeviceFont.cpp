#include "player/text/DeviceFont.h"

#include <stb/stb_truetype.h>

namespace orv::text {

struct DeviceFont::Face {
  stbtt_fontinfo info{};
  float emScale = 0;  // font units to ems
};

std::unique_ptr<DeviceFont> DeviceFont::fromBytes(std::vector<uint8_t> bytes) {
  if (bytes.size() < 12) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || static_cast<size_t>(offset) >= bytes.size()) return nullptr;
  auto face = std::make_unique<Face>();
  if (!stbtt_InitFont(&face->info, bytes.data(), offset)) return nullptr;
  face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
  if (!(face->emScale > 0)) return nullptr;
  return std::unique_ptr<DeviceFont>(new DeviceFont(std::move(bytes), std::move(face)));
}

DeviceFont::DeviceFont(std::vector<uint8_t> bytes, std::unique_ptr<Face> face)
    : bytes_(std::move(bytes)), face_(std::move(face)) {
  // The face points into bytes_; a moved vector keeps its buffer.
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * face_->emScale;
  descent_ = static_cast<float>(-descent) * face_->emScale;
  lineGap_ = static_cast<float>(gap) * face_->emScale;
}

DeviceFont::~DeviceFont() = default;

bool DeviceFont::hasGlyph(char32_t codePoint) const {
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint)) != 0;
}

float DeviceFont::advance(char32_t codePoint) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codePoint), &advance, &bearing);
  return static_cast<float>(advance) * face_->emScale;
}

float DeviceFont::kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         face_->emScale;
}

const render::Path& DeviceFont::outline(char32_t codePoint) const {
  auto found = outlines_.find(codePoint);
  if (found != outlines_.end()) return found->second;

  render::Path path;
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetCodepointShape(&face_->info, static_cast<int>(codePoint), &vertices);
  const float s = face_->emScale;
  // Font units are y-up; the player's space is y-down.
  auto at = [s](float x, float y) { return render::Point{x * s, -y * s}; };
  render::Point current{};
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const render::Point to = at(v.x, v.y);
    switch (v.type) {
      case STBTT_vmove:
        if (i > 0) path.close();
        path.moveTo(to);
        break;
      case STBTT_vline:
        path.lineTo(to);
        break;
      case STBTT_vcurve:
        path.quadTo(at(v.cx, v.cy), to);
        break;
      case STBTT_vcubic: {
        // TrueType outlines have none; a cubic from another face becomes the
        // quadratic that shares its ends and mid-point tangent.
        const render::Point c1 = at(v.cx, v.cy), c2 = at(v.cx1, v.cy1);
        const render::Point control = (c1 + c2) * 0.75f - (current + to) * 0.25f;
        path.quadTo(control, to);
        break;
      }
      default:
        break;
    }
    current = to;
  }
  if (count > 0) path.close();
  stbtt_FreeShape(&face_->info, vertices);
  return outlines_.emplace(codePoint, std::move(path)).first->second;
}

}  // namespace orv::text
