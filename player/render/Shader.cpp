#include "player/render/Shader.h"

#include <cmath>

#include "player/render/GradientRamp.h"

namespace orv::render {

namespace {

constexpr float kGradientHalfSize = 16384.0f;

class SolidShader final : public Shader {
 public:
  explicit SolidShader(Pixel color) : color_(color) {}
  void shade(int, int, int count, Pixel* out) const override {
    std::fill(out, out + count, color_);
  }
  std::optional<Pixel> constantColor() const override { return color_; }

 private:
  Pixel color_;
};

// Maps device pixel centres back into the paint's own space.
struct InverseMapping {
  Matrix deviceToPaint;

  void start(int x, int y, double& u, double& v) const {
    const double px = x + 0.5, py = y + 0.5;
    u = deviceToPaint.a * px + deviceToPaint.c * py + deviceToPaint.tx;
    v = deviceToPaint.b * px + deviceToPaint.d * py + deviceToPaint.ty;
  }
};

inline Pixel rampAt(const GradientRamp& ramp, float t) {
  // Written so that NaN (from a degenerate matrix) lands on the first entry.
  const float clamped = t > 0 ? (t < 1 ? t : 1) : 0;
  return ramp[static_cast<size_t>(clamped * 255.0f + 0.5f)];
}

class LinearGradientShader final : public Shader {
 public:
  LinearGradientShader(const Gradient& g, const Matrix& deviceToPaint, const ColorTransform& cx)
      : ramp_(buildGradientRamp(g, cx)), map_{deviceToPaint}, spread_(g.spread) {}

  void shade(int x, int y, int count, Pixel* out) const override {
    double u, v;
    map_.start(x, y, u, v);
    // t = (u + 16384) / 32768, stepping by a constant per pixel.
    double t = (u + kGradientHalfSize) / (2 * kGradientHalfSize);
    const double step = map_.deviceToPaint.a / (2 * kGradientHalfSize);
    for (int i = 0; i < count; ++i, t += step)
      out[i] = rampAt(ramp_, applySpread(static_cast<float>(t), spread_));
  }

 private:
  GradientRamp ramp_;
  InverseMapping map_;
  SpreadMode spread_;
};

class RadialGradientShader final : public Shader {
 public:
  RadialGradientShader(const Gradient& g, const Matrix& deviceToPaint, const ColorTransform& cx)
      : ramp_(buildGradientRamp(g, cx)),
        map_{deviceToPaint},
        spread_(g.spread),
        // Flash keeps the focal point strictly inside the circle.
        focal_(g.kind == GradientKind::Focal ? std::clamp(g.focalPoint, -0.98f, 0.98f) : 0.0f) {}

  void shade(int x, int y, int count, Pixel* out) const override {
    double u, v;
    map_.start(x, y, u, v);
    const double du = map_.deviceToPaint.a / kGradientHalfSize;
    const double dv = map_.deviceToPaint.b / kGradientHalfSize;
    u /= kGradientHalfSize;
    v /= kGradientHalfSize;
    if (focal_ == 0) {
      for (int i = 0; i < count; ++i, u += du, v += dv)
        out[i] = rampAt(ramp_, applySpread(static_cast<float>(std::sqrt(u * u + v * v)), spread_));
      return;
    }
    // The position is how far along the ray from the focal point through the
    // pixel the pixel lies, the circle being at 1: t solves
    // (1 - f^2) t^2 - 2 f dx t - |d|^2 = 0 for d = pixel - focal point.
    const double f = focal_;
    const double oneMinusF2 = 1 - f * f;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
      const double dx = u - f, dy = v;
      const double fd = f * dx;
      const double t = (fd + std::sqrt(fd * fd + oneMinusF2 * (dx * dx + dy * dy))) / oneMinusF2;
      out[i] = rampAt(ramp_, applySpread(static_cast<float>(t), spread_));
    }
  }

 private:
  GradientRamp ramp_;
  InverseMapping map_;
  SpreadMode spread_;
  float focal_;
};

class BitmapShader final : public Shader {
 public:
  BitmapShader(const BitmapFill& fill, const Matrix& deviceToPaint, const ColorTransform& cx)
      : bitmap_(fill.bitmap), map_{deviceToPaint}, repeat_(fill.repeat), smooth_(fill.smooth),
        transform_(cx), transformed_(!cx.isIdentity()) {}

  void shade(int x, int y, int count, Pixel* out) const override {
    double u, v;
    map_.start(x, y, u, v);
    const double du = map_.deviceToPaint.a, dv = map_.deviceToPaint.b;
    for (int i = 0; i < count; ++i, u += du, v += dv)
      out[i] = smooth_ ? bilinear(u - 0.5, v - 0.5) : nearest(u, v);
    if (transformed_)
      for (int i = 0; i < count; ++i) out[i] = transform_.applyPremultiplied(out[i]);
  }

 private:
  int wrapOrClamp(long long i, int size) const {
    if (repeat_) {
      long long m = i % size;
      return static_cast<int>(m < 0 ? m + size : m);
    }
    return static_cast<int>(std::clamp<long long>(i, 0, size - 1));
  }
  static long long toIndex(double c) {
    // Far outside the image only the edge (or the phase of the tiling)
    // matters; the clamp keeps the conversion defined.
    return static_cast<long long>(std::floor(std::clamp(c, -1e15, 1e15)));
  }

  Pixel nearest(double u, double v) const {
    return bitmap_->at(wrapOrClamp(toIndex(u), bitmap_->width), wrapOrClamp(toIndex(v), bitmap_->height));
  }

  Pixel bilinear(double u, double v) const {
    const long long x0 = toIndex(u), y0 = toIndex(v);
    const uint32_t fx = static_cast<uint32_t>((u - std::floor(u)) * 256.0);
    const uint32_t fy = static_cast<uint32_t>((v - std::floor(v)) * 256.0);
    const int xa = wrapOrClamp(x0, bitmap_->width), xb = wrapOrClamp(x0 + 1, bitmap_->width);
    const int ya = wrapOrClamp(y0, bitmap_->height), yb = wrapOrClamp(y0 + 1, bitmap_->height);
    const Pixel top = lerp(bitmap_->at(xa, ya), bitmap_->at(xb, ya), fx);
    const Pixel bottom = lerp(bitmap_->at(xa, yb), bitmap_->at(xb, yb), fx);
    return lerp(top, bottom, fy);
  }

  // (p (256 - f) + q f) / 256 for all four channels, f in 0..256; each
  // channel's sum fits its 16 bits, and equal inputs come back unchanged.
  static Pixel lerp(Pixel p, Pixel q, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f)) & 0xFF00FF00u;
    return rb | ag;
  }

  std::shared_ptr<const Bitmap> bitmap_;
  InverseMapping map_;
  bool repeat_, smooth_;
  ColorTransform transform_;
  bool transformed_;
};

}  // namespace

std::unique_ptr<Shader> makeShader(const Paint& paint, const Matrix& shapeToDevice,
                                   const ColorTransform& transform) {
  switch (paint.kind) {
    case Paint::Kind::Solid: {
      const Pixel color = premultiply(transform.apply(paint.color));
      if (pixelA(color) == 0) return nullptr;
      return std::make_unique<SolidShader>(color);
    }
    case Paint::Kind::Gradient: {
      const Gradient& g = paint.gradient;
      if (g.stops.empty()) return nullptr;
      const Matrix paintToDevice = shapeToDevice * g.matrix;
      if (!paintToDevice.invertible()) return nullptr;
      if (g.kind == GradientKind::Linear)
        return std::make_unique<LinearGradientShader>(g, paintToDevice.inverse(), transform);
      return std::make_unique<RadialGradientShader>(g, paintToDevice.inverse(), transform);
    }
    case Paint::Kind::Bitmap: {
      const BitmapFill& b = paint.bitmap;
      if (!b.bitmap || b.bitmap->width <= 0 || b.bitmap->height <= 0 ||
          b.bitmap->pixels.size() < static_cast<size_t>(b.bitmap->width) * static_cast<size_t>(b.bitmap->height))
        return nullptr;
      const Matrix paintToDevice = shapeToDevice * b.matrix;
      if (!paintToDevice.invertible()) return nullptr;
      return std::make_unique<BitmapShader>(b, paintToDevice.inverse(), transform);
    }
  }
  return nullptr;
}

}  // namespace orv::render
