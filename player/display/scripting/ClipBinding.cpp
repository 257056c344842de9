#include "player/display/scripting/ClipBinding.h"

#include <cmath>
#include <numbers>

#include "player/display/BitmapObject.h"
#include "player/display/ButtonObject.h"
#include "player/display/EditText.h"
#include "player/display/MovieClip.h"
#include "player/display/Names.h"
#include "player/display/Player.h"
#include "player/display/scripting/Avm1Engine.h"

namespace orv::display {
namespace {

using avm1::ClipProperty;
using avm1::Value;

constexpr double kTwips = 20.0;
// What the player reports as the bounds of an object that shows nothing: in
// its own space one twip short of the largest coordinate, which taking it
// into another space rounds up.
constexpr double kNoBoundsOwnSpace = 6710886.35;
constexpr double kNoBoundsOtherSpace = 6710886.4;

double number(const Value& v) { return v.isNumber() ? v.asNumber() : std::nan(""); }

render::Rgba colorOf(std::uint32_t rgb, double alphaPercent) {
  const double a = std::isnan(alphaPercent) ? 100 : std::clamp(alphaPercent, 0.0, 100.0);
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
          static_cast<uint8_t>(std::lround(a * 2.55))};
}

}  // namespace

MovieClip* ClipBinding::clip() const {
  return object_.kind() == DisplayObject::Kind::MovieClip ? static_cast<MovieClip*>(&object_) : nullptr;
}

avm1::ClipType ClipBinding::type() const {
  switch (object_.kind()) {
    case DisplayObject::Kind::Button: return avm1::ClipType::Button;
    case DisplayObject::Kind::EditText: return avm1::ClipType::TextField;
    default: return avm1::ClipType::MovieClip;
  }
}

bool ClipBinding::removed() const {
  const MovieClip* c = clip();
  return !object_.container() && !(c && c->isRoot()) && !object_.runningUnload();
}

avm1::ClipHost* ClipBinding::parent() const { return engine_.bindingFor(object_.container()); }

int ClipBinding::level() const {
  const MovieClip* c = clip();
  return c && c->isRoot() ? c->level() : 0;
}

// A clip's display list, or the objects of a button's state on show.
static const std::map<int, std::unique_ptr<DisplayObject>>* childrenOf(DisplayObject& object) {
  if (object.kind() == DisplayObject::Kind::MovieClip) return &static_cast<MovieClip&>(object).children();
  if (object.kind() == DisplayObject::Kind::Button)
    return &static_cast<ButtonObject&>(object).shownChildren();
  return nullptr;
}

avm1::ClipHost* ClipBinding::childByName(std::u16string_view name, bool caseSensitive) const {
  const auto* list = childrenOf(object_);
  if (!list) return nullptr;
  for (const auto& [depth, child] : *list) {
    if (!Avm1Engine::scriptable(*child)) continue;
    if (sameName(child->name(), name, caseSensitive)) return engine_.bindingFor(child.get());
  }
  return nullptr;
}

std::vector<avm1::ClipHost*> ClipBinding::children() const {
  std::vector<avm1::ClipHost*> out;
  if (const auto* list = childrenOf(object_))
    for (const auto& [depth, child] : *list)
      if (Avm1Engine::scriptable(*child)) out.push_back(engine_.bindingFor(child.get()));
  return out;
}

Bounds ClipBinding::boundsInParent() const {
  return object_.localBounds().transformed(object_.matrix());
}

void ClipBinding::setScaleAndRotation(double xScale, double yScale, double rotationDegrees) {
  render::Matrix m = object_.matrix();
  const double radians = rotationDegrees * std::numbers::pi / 180.0;
  const double sx = xScale / 100.0, sy = yScale / 100.0;
  m.a = sx * std::cos(radians);
  m.b = sx * std::sin(radians);
  m.c = -sy * std::sin(radians);
  m.d = sy * std::cos(radians);
  object_.setMatrix(m);
}

Value ClipBinding::getProperty(ClipProperty property) {
  const render::Matrix& m = object_.matrix();
  switch (property) {
    case ClipProperty::X: return Value(m.tx / kTwips);
    case ClipProperty::Y: return Value(m.ty / kTwips);
    case ClipProperty::XScale: return Value(m.scaleX() * 100.0);
    case ClipProperty::YScale:
      return Value(m.scaleY() * 100.0 * (m.determinant() < 0 && m.a >= 0 ? -1 : 1));
    case ClipProperty::Rotation: return Value(std::atan2(m.b, m.a) * 180.0 / std::numbers::pi);
    case ClipProperty::CurrentFrame: return Value(currentFrame());
    case ClipProperty::TotalFrames:
    case ClipProperty::FramesLoaded: return Value(totalFrames());
    case ClipProperty::Alpha: return Value(object_.colorTransform().multiply[3] * 100.0);
    case ClipProperty::Visible: return Value(object_.visible());
    case ClipProperty::Width: {
      const Bounds b = boundsInParent();
      return Value(b.valid ? (b.xMax - b.xMin) / kTwips : 0.0);
    }
    case ClipProperty::Height: {
      const Bounds b = boundsInParent();
      return Value(b.valid ? (b.yMax - b.yMin) / kTwips : 0.0);
    }
    case ClipProperty::Name: return Value(object_.name());
    case ClipProperty::Url: return Value(object_.movie().url);
    case ClipProperty::DropTarget: return Value(u"");
    case ClipProperty::HighQuality: return Value(1.0);
    case ClipProperty::FocusRect: return Value(true);
    case ClipProperty::SoundBufTime: return Value(5.0);
    case ClipProperty::Quality: return Value(u"HIGH");
    case ClipProperty::XMouse:
    case ClipProperty::YMouse: {
      const render::Matrix toLocal = object_.concatenatedMatrix();
      if (!toLocal.invertible()) return Value(0.0);
      const auto& player = engine_.player();
      const auto p = toLocal.inverse().apply({float(player.mouseX()), float(player.mouseY())});
      return Value(std::round((property == ClipProperty::XMouse ? p.x : p.y) / kTwips));
    }
    default: return Value();
  }
}

void ClipBinding::setProperty(ClipProperty property, const Value& value) {
  const double n = number(value);
  render::Matrix m = object_.matrix();
  const bool finite = std::isfinite(n);
  switch (property) {
    case ClipProperty::X:
      if (finite) m.tx = n * kTwips, object_.setMatrix(m);
      return;
    case ClipProperty::Y:
      if (finite) m.ty = n * kTwips, object_.setMatrix(m);
      return;
    case ClipProperty::XScale:
      if (finite) setScaleAndRotation(n, number(getProperty(ClipProperty::YScale)),
                                      number(getProperty(ClipProperty::Rotation)));
      return;
    case ClipProperty::YScale:
      if (finite) setScaleAndRotation(number(getProperty(ClipProperty::XScale)), n,
                                      number(getProperty(ClipProperty::Rotation)));
      return;
    case ClipProperty::Rotation:
      if (finite) setScaleAndRotation(number(getProperty(ClipProperty::XScale)),
                                      number(getProperty(ClipProperty::YScale)), std::fmod(n, 360.0));
      return;
    case ClipProperty::Alpha:
      if (finite) {
        auto t = object_.colorTransform();
        t.multiply[3] = static_cast<float>(n / 100.0);
        object_.setColorTransform(t);
      }
      return;
    case ClipProperty::Visible:
      object_.setVisible(value.isBoolean() ? value.asBoolean() : (finite && n != 0));
      return;
    case ClipProperty::Width:
    case ClipProperty::Height: {
      const bool horizontal = property == ClipProperty::Width;
      const double current = number(getProperty(property));
      if (!finite || n < 0 || current <= 0) return;
      const double scale = number(getProperty(horizontal ? ClipProperty::XScale : ClipProperty::YScale));
      const double other = number(getProperty(horizontal ? ClipProperty::YScale : ClipProperty::XScale));
      const double fresh = scale * n / current;
      setScaleAndRotation(horizontal ? fresh : other, horizontal ? other : fresh,
                          number(getProperty(ClipProperty::Rotation)));
      return;
    }
    case ClipProperty::Name:
      if (value.isString()) object_.setName(value.asString());
      return;
    default: return;
  }
}

int ClipBinding::currentFrame() const {
  const MovieClip* c = clip();
  return c ? std::max(1, c->currentFrame()) : 1;
}

int ClipBinding::totalFrames() const {
  const MovieClip* c = clip();
  return c ? c->totalFrames() : 1;
}

void ClipBinding::gotoFrame(int frame, bool play) {
  if (MovieClip* c = clip()) c->gotoFrame(frame, play);
}

// A level's root sits below every depth a timeline can place at.
int ClipBinding::depth() const {
  const MovieClip* c = clip();
  return c && c->isRoot() ? c->level() - 16384 : object_.depth();
}

int ClipBinding::frameOfLabel(std::u16string_view label) const {
  const MovieClip* c = clip();
  if (!c) return 0;
  return c->timeline().frameOfLabel(label, c->swfVersion() >= 7).value_or(0);
}

std::vector<const std::vector<uint8_t>*> ClipBinding::frameActions(int frame) const {
  std::vector<const std::vector<uint8_t>*> out;
  const MovieClip* c = clip();
  const Frame* f = c ? c->timeline().frame(frame) : nullptr;
  if (!f) return out;
  for (const swf::Tag* tag : f->tags)
    if (const auto* action = std::get_if<swf::DoAction>(&tag->body)) out.push_back(&action->actions);
  return out;
}

bool ClipBinding::gotoLabel(std::u16string_view label, bool play) {
  MovieClip* c = clip();
  return c && c->gotoLabel(label, play);
}

void ClipBinding::play() {
  if (MovieClip* c = clip()) c->play();
}

void ClipBinding::stop() {
  if (MovieClip* c = clip()) c->stop();
}

avm1::ClipHost* ClipBinding::createEmptyMovieClip(std::u16string_view name, int depth) {
  MovieClip* c = clip();
  return c ? engine_.bindingFor(c->createEmptyMovieClip(name, depth)) : nullptr;
}

avm1::ClipHost* ClipBinding::createTextField(std::u16string_view name, int depth, double x,
                                             double y, double width, double height) {
  MovieClip* c = clip();
  return c ? engine_.bindingFor(c->createTextField(name, depth, x, y, width, height)) : nullptr;
}

avm1::ClipHost* ClipBinding::attachMovie(std::u16string_view symbol, std::u16string_view name,
                                         int depth) {
  MovieClip* c = clip();
  return c ? engine_.bindingFor(c->attachMovie(symbol, name, depth)) : nullptr;
}

avm1::ClipHost* ClipBinding::duplicate(std::u16string_view name, int depth) {
  MovieClip* parent = object_.parent();
  return parent ? engine_.bindingFor(parent->duplicateChild(object_, name, depth)) : nullptr;
}

void ClipBinding::removeClip() {
  // Only objects in the scripts' depth range can be removed by a script, as
  // in the player; timeline objects are swapped up first.
  MovieClip* parent = object_.parent();
  if (parent && object_.depth() >= 0) parent->removeChild(object_.depth());
}

void ClipBinding::swapDepths(int depth) {
  if (MovieClip* parent = object_.parent()) parent->swapChildDepths(object_, depth);
}

int ClipBinding::nextHighestDepth() const {
  const MovieClip* c = clip();
  return c ? c->nextHighestDepth() : 0;
}

avm1::ClipHost* ClipBinding::instanceAtDepth(int depth) const {
  const MovieClip* c = clip();
  if (!c) return nullptr;
  DisplayObject* child = c->childAtDepth(depth);
  if (!child) return nullptr;
  // A shape or static text has no script object; the player answers with
  // the clip that holds it.
  return Avm1Engine::scriptable(*child) ? engine_.bindingFor(child)
                                        : const_cast<ClipBinding*>(this);
}

avm1::ClipBounds ClipBinding::bounds(avm1::ClipHost* space) {
  const Bounds local = object_.localBounds();
  auto* other = dynamic_cast<ClipBinding*>(space);
  const bool ownSpace = !other || &other->object_ == &object_;
  if (!local.valid) {
    const double none = ownSpace ? kNoBoundsOwnSpace : kNoBoundsOtherSpace;
    return {none, none, none, none};
  }
  render::Matrix toSpace;  // identity: the object's own space
  if (!ownSpace) {
    const render::Matrix target = other->object_.concatenatedMatrix();
    if (target.invertible()) toSpace = target.inverse() * object_.concatenatedMatrix();
  }
  const Bounds b = local.transformed(toSpace);
  return {b.xMin / kTwips, b.yMin / kTwips, b.xMax / kTwips, b.yMax / kTwips};
}

bool ClipBinding::hitTestPoint(double x, double y, bool shapeFlag) {
  const render::Matrix toStage = object_.concatenatedMatrix();
  // The point is given in the root's coordinates, whatever the root's own
  // transform.
  const DisplayObject* root = &object_;
  while (root->container()) root = root->container();
  const auto onStage = root->concatenatedMatrix().apply({float(x * kTwips), float(y * kTwips)});
  const double sx = onStage.x, sy = onStage.y;
  if (!shapeFlag) return object_.localBounds().transformed(toStage).contains(sx, sy);
  if (!toStage.invertible()) return false;
  const auto p = toStage.inverse().apply({float(sx), float(sy)});
  return object_.hitTestLocal(p.x, p.y);
}

bool ClipBinding::hitTestClip(avm1::ClipHost* other) {
  auto* binding = dynamic_cast<ClipBinding*>(other);
  if (!binding) return false;
  const Bounds a = object_.localBounds().transformed(object_.concatenatedMatrix());
  const Bounds b = binding->object_.localBounds().transformed(binding->object_.concatenatedMatrix());
  return a.valid && b.valid && a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax &&
         b.yMin <= a.yMax;
}

void ClipBinding::loadMovie(std::u16string_view url, std::u16string_view) {
  const MovieClip* c = clip();
  if (c && c->isRoot()) {
    engine_.player().loadMovie(c->level(), url);
    return;
  }
  engine_.player().diagnostic("loading a movie into a clip other than a level's root is not supported");
}

void ClipBinding::unloadMovie() {
  const MovieClip* c = clip();
  if (c && c->isRoot()) engine_.player().loadMovie(c->level(), u"");
}

void ClipBinding::clearDrawing() {
  if (MovieClip* c = clip()) c->drawing().clear();
}

void ClipBinding::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  MovieClip* c = clip();
  if (!c) return;
  if (std::isnan(thickness)) {
    c->drawing().lineStyle(std::nullopt);
    return;
  }
  render::LineStyle line;
  line.width = static_cast<float>(std::clamp(thickness, 0.0, 255.0) * kTwips);
  line.paint = render::Paint::solid(colorOf(rgb, alpha));
  c->drawing().lineStyle(line);
}

void ClipBinding::beginFill(std::uint32_t rgb, double alpha) {
  if (MovieClip* c = clip()) c->drawing().beginFill(render::Paint::solid(colorOf(rgb, alpha)));
}

void ClipBinding::endFill() {
  if (MovieClip* c = clip()) c->drawing().endFill();
}

void ClipBinding::moveTo(double x, double y) {
  if (MovieClip* c = clip()) c->drawing().moveTo(x * kTwips, y * kTwips);
}

void ClipBinding::lineTo(double x, double y) {
  if (MovieClip* c = clip()) c->drawing().lineTo(x * kTwips, y * kTwips);
}

void ClipBinding::curveTo(double controlX, double controlY, double x, double y) {
  if (MovieClip* c = clip())
    c->drawing().curveTo(controlX * kTwips, controlY * kTwips, x * kTwips, y * kTwips);
}

void ClipBinding::attachBitmap(std::shared_ptr<const avm1::BitmapPixels> pixels, int depth,
                               bool smoothing) {
  MovieClip* c = clip();
  if (!c) return;
  // The pixels are converted each time the bitmap draws, so what the script
  // changes later shows.
  auto source = [pixels]() -> std::shared_ptr<const render::Bitmap> {
    auto bitmap = std::make_shared<render::Bitmap>();
    bitmap->width = pixels->width();
    bitmap->height = pixels->height();
    bitmap->pixels = pixels->data();  // both are premultiplied ARGB words
    return bitmap;
  };
  c->addChild(std::make_unique<BitmapObject>(c->context(), c->movieShared(), source, smoothing), depth);
}

std::shared_ptr<avm1::BitmapPixels> ClipBinding::exportedBitmap(std::u16string_view name) const {
  const Dictionary& dictionary = object_.movie().dictionary;
  auto bitmap = dictionary.bitmap(dictionary.exported(name));
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
  auto pixels = std::make_shared<avm1::BitmapPixels>(bitmap->width, bitmap->height, true, 0);
  pixels->data() = bitmap->pixels;  // both are premultiplied ARGB words
  return pixels;
}

std::optional<avm1::ClipMatrix> ClipBinding::matrix(bool concatenated) const {
  const render::Matrix m = concatenated ? object_.concatenatedMatrix() : object_.matrix();
  return avm1::ClipMatrix{m.a, m.b, m.c, m.d, m.tx / kTwips, m.ty / kTwips};
}

void ClipBinding::setMatrix(const avm1::ClipMatrix& m) {
  object_.setMatrix({m.a, m.b, m.c, m.d, m.tx * kTwips, m.ty * kTwips});
}

std::optional<avm1::ClipColorTransform> ClipBinding::colorTransform() const {
  const render::ColorTransform& t = object_.colorTransform();
  avm1::ClipColorTransform out;
  for (int i = 0; i < 4; ++i) {
    out.multiply[i] = static_cast<int16_t>(std::lround(t.multiply[i] * 256.0f));
    out.add[i] = static_cast<int16_t>(std::lround(t.add[i]));
  }
  return out;
}

void ClipBinding::setColorTransform(const avm1::ClipColorTransform& transform) {
  render::ColorTransform t;
  for (int i = 0; i < 4; ++i) {
    t.multiply[i] = transform.multiply[i] / 256.0f;
    t.add[i] = transform.add[i];
  }
  object_.setColorTransform(t);
}

std::optional<double> ClipBinding::exportedSoundDuration(std::u16string_view name) const {
  const Dictionary& dictionary = object_.movie().dictionary;
  const auto* sound = dictionary.findAs<SoundCharacter>(dictionary.exported(name));
  if (!sound) return std::nullopt;
  return sound->durationMs;
}

std::u16string ClipBinding::text() const {
  if (object_.kind() != DisplayObject::Kind::EditText) return {};
  return static_cast<const EditText&>(object_).text();
}

void ClipBinding::setText(std::u16string_view text) {
  if (object_.kind() == DisplayObject::Kind::EditText)
    static_cast<EditText&>(object_).setText(std::u16string(text));
}

}  // namespace orv::display
