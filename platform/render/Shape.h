#pragma once

#include "platform/animation/Tintable.h"
#include "platform/core/Component.h"
#include "platform/render/Rect.h"

#include <vector>

namespace toad {

enum class ShapeKind : int { Polygon, Circle, Rectangle, Picture };
TOAD_ENUM_NAMES(ShapeKind, "Polygon", "Circle", "Rectangle", "Picture");

// A coloured shape in the world, placed by its object's position, rotation and scale. Shapes
// are drawn in ascending `order`; equal orders in the order the shapes were made.
//   Polygon: `points`, the outline in local coordinates, convex or concave.
//   Circle: `radius` about the object's origin.
//   Rectangle and Picture: `size`, centred on the object's origin; a picture is tinted by
//   `color` (white shows it as it is). `picture` names a file under assets/pictures/.
// With `fillToBottom` the points are a line instead, and the shape is the area between that
// line and the bottom of the view: how a dune tile draws its ground.
class Shape : public Component, public Tintable {
  public:
    ShapeKind kind = ShapeKind::Rectangle;
    std::vector<Vec2> points;
    float radius = 0.5f;
    Vec2 size{1, 1};
    Color color{};
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    int order = 0;
    Picture picture;
    bool fillToBottom = false;

    void onDraw(DrawList& list) override;
    // Whether a world point lies on the shape as drawn (a ground line's area never does): how a
    // pointer finds a button in the world.
    bool contains(Vec2 worldPoint) const;
    // The world rectangle round the shape as drawn (round a ground line's points).
    Rect worldBounds() const;

  private:
    void drawPolygon(DrawList& list);
    void drawFillToBottom(DrawList& list);
    // The outline's triangles, worked out again only when the outline changes.
    const std::vector<int>& triangles();

    std::vector<Vec2> m_triangulatedPoints;
    std::vector<int> m_triangles;
    std::vector<Vec2> m_line;
    std::vector<Vec2> m_scratch;
};

} // namespace toad
