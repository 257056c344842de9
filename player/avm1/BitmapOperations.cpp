// BitmapData operations over areas: flood fill, scroll and colour
// transforms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "player/avm1/BitmapData.h"
#include "player/avm1/Builtins.h"
#include "player/avm1/Vm.h"

namespace avm1 {

namespace {

BitmapPixels* target(Object* self, const std::vector<Value>& args, std::size_t needed) {
  BitmapPixels* pixels = bitmapPixelsOf(Value(self));
  return pixels && args.size() >= needed ? pixels : nullptr;
}

// Fills the 4-connected area of the start pixel's colour. Answers whether
// anything was filled.
bool floodFill(BitmapPixels& p, int x, int y, std::uint32_t argb) {
  if (!p.contains(x, y)) return false;
  BitmapPixels probe(1, 1, p.transparent(), argb);
  const std::uint32_t replacement = probe.raw(0, 0);
  const std::uint32_t original = p.raw(x, y);
  if (original == replacement) return false;
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    if (!p.contains(px, py) || p.raw(px, py) != original) continue;
    p.setRaw(px, py, replacement);
    pending.push_back({px + 1, py});
    pending.push_back({px - 1, py});
    pending.push_back({px, py + 1});
    pending.push_back({px, py - 1});
  }
  return true;
}

// Moves the pixels by (dx, dy); what nothing moves onto keeps its colour.
void scroll(BitmapPixels& p, int dx, int dy) {
  const BitmapPixels before = p;
  for (int y = 0; y < p.height(); ++y) {
    const long long sy = static_cast<long long>(y) - dy;
    if (sy < 0 || sy >= p.height()) continue;
    for (int x = 0; x < p.width(); ++x) {
      const long long sx = static_cast<long long>(x) - dx;
      if (sx < 0 || sx >= p.width()) continue;
      p.setRaw(x, y, before.raw(static_cast<int>(sx), static_cast<int>(sy)));
    }
  }
}

bool hasRectangleFields(Vm& vm, const Value& v) {
  Object* o = v.asObject();
  if (!o) return false;
  for (const char16_t* name : {u"x", u"y", u"width", u"height"})
    if (!vm.hasProperty(o, name)) return false;
  return true;
}

}  // namespace

void installBitmapOperations(Vm& vm, Object* proto) {
  defineMethod(vm, proto, u"floodFill", [](Vm& vm, Object* self, std::vector<Value>& args) {
    BitmapPixels* p = target(self, args, 3);
    if (!p) return Value(kBitmapError);
    bool filled = floodFill(*p, vm.toInt32(args[0]), vm.toInt32(args[1]),
                            static_cast<std::uint32_t>(vm.toInt32(args[2])));
    return Value(filled ? 1 : 0);
  });
  defineMethod(vm, proto, u"scroll", [](Vm& vm, Object* self, std::vector<Value>& args) {
    BitmapPixels* p = target(self, args, 2);
    if (!p) return Value(kBitmapError);
    scroll(*p, vm.toInt32(args[0]), vm.toInt32(args[1]));
    return Value(0);
  });
  defineMethod(vm, proto, u"colorTransform", [](Vm& vm, Object* self, std::vector<Value>& args) {
    BitmapPixels* p = target(self, args, 2);
    if (!p) return Value(kBitmapError);
    // Answers -2 for a rectangle that is not one and -3 for a transform that
    // is not a ColorTransform, as the player does.
    if (!hasRectangleFields(vm, args[0])) return Value(-2);
    Value ctClass = vm.get(packageObject(vm, u"geom"), u"ColorTransform");
    if (!vm.instanceOf(args[1], ctClass.asObject())) return Value(-3);
    PixelRect r;
    readPixelRect(vm, args[0], r);
    r = p->clip(r);
    double m[8];
    const char16_t* names[8] = {u"redMultiplier", u"greenMultiplier", u"blueMultiplier",
                                u"alphaMultiplier", u"redOffset", u"greenOffset",
                                u"blueOffset", u"alphaOffset"};
    for (int i = 0; i < 8; ++i) m[i] = vm.toNumber(vm.getMember(args[1], names[i]));
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) {
        std::uint32_t c = p->get(x, y);
        auto channel = [&](int shift, int i) {
          double v = ((c >> shift) & 0xFF) * m[i] + m[4 + i];
          if (std::isnan(v)) v = 0;
          return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
        };
        p->set(x, y, channel(24, 3) | channel(16, 0) | channel(8, 1) | channel(0, 2));
      }
    return Value(kBitmapError);
  });
}

}  // namespace avm1
