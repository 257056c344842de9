#include "player/display/ShapeObject.h"

#include "player/display/ShapeHitTest.h"

namespace orv::display {

ShapeObject::ShapeObject(DisplayContext& context, std::shared_ptr<const MovieDefinition> movie,
                         uint16_t id, const ShapeCharacter& shape)
    : DisplayObject(Kind::Shape, context, std::move(movie), id), shape_(&shape) {}

ShapeObject::ShapeObject(DisplayContext& context, std::shared_ptr<const MovieDefinition> movie,
                         uint16_t id, const MorphCharacter& morph)
    : DisplayObject(Kind::Morph, context, std::move(movie), id), morph_(&morph) {}

const render::Shape& ShapeObject::currentShape() const {
  if (shape_) return shape_->shape;
  return morph_->shapeAt(ratio(), movie().dictionary);
}

Bounds ShapeObject::localBounds() const {
  return shape_ ? shape_->bounds : morph_->boundsAt(drawnRatio_);
}

bool ShapeObject::hitTestLocal(double x, double y) const {
  return localBounds().contains(x, y) && shapeContains(currentShape(), x, y);
}

void ShapeObject::draw(RenderContext& context, const render::Matrix& toDevice,
                       const render::ColorTransform& transform) const {
  if (morph_) drawnRatio_ = ratio();
  context.renderer.drawShape(currentShape(), toDevice, transform);
}

}  // namespace orv::display
