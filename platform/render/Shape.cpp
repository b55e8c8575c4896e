#include "platform/render/Shape.h"

#include "platform/render/DrawList.h"
#include "platform/render/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toad {

TOAD_COMPONENT(Shape) {
    t.field("kind", &Shape::kind);
    t.field("points", &Shape::points);
    t.field("radius", &Shape::radius);
    t.field("size", &Shape::size);
    t.field("color", &Shape::color);
    t.field("order", &Shape::order);
    t.field("picture", &Shape::picture);
    t.field("fillToBottom", &Shape::fillToBottom);
}

namespace {

// The object's transform as a 2D affine map: exact for its position, rotation about the view
// axis and scale, and far cheaper than transforming each point through the hierarchy.
struct Placement {
    Vec2 origin, xAxis, yAxis;

    explicit Placement(const Object& o) {
        origin = o.transformPoint({0, 0, 0}).xy();
        xAxis = o.transformPoint({1, 0, 0}).xy() - origin;
        yAxis = o.transformPoint({0, 1, 0}).xy() - origin;
    }
    Vec2 operator()(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
};

// Below the view by this much, so a ground edge never shows at the bottom.
constexpr float kBelowViewMargin = 1;

} // namespace

void Shape::onDraw(DrawList& list) {
    switch (kind) {
    case ShapeKind::Polygon:
        if (fillToBottom) {
            drawFillToBottom(list);
        } else {
            drawPolygon(list);
        }
        break;
    case ShapeKind::Circle: {
        const Placement place(object());
        const Vec3 scale = object().lossyScale();
        list.addWorldCircle(order, place({0, 0}), radius * std::max(std::abs(scale.x), std::abs(scale.y)),
                            color);
        break;
    }
    case ShapeKind::Rectangle:
    case ShapeKind::Picture: {
        const Placement place(object());
        const Vec2 half = size * 0.5f;
        const DrawList::Quad corners{place({-half.x, -half.y}), place({half.x, -half.y}),
                                     place({half.x, half.y}), place({-half.x, half.y})};
        list.addWorldQuad(order, corners, color, kind == ShapeKind::Picture ? &picture : nullptr);
        break;
    }
    }
}

bool Shape::contains(Vec2 worldPoint) const {
    const Vec2 p = object().inverseTransformPoint({worldPoint.x, worldPoint.y, 0}).xy();
    switch (kind) {
    case ShapeKind::Rectangle:
    case ShapeKind::Picture:
        return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
    case ShapeKind::Circle:
        return p.length() <= radius;
    case ShapeKind::Polygon:
        break;
    }
    if (fillToBottom) {
        return false;
    }
    // Even-odd crossings of a ray to the right.
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

Rect Shape::worldBounds() const {
    std::vector<Vec2> corners;
    switch (kind) {
    case ShapeKind::Rectangle:
    case ShapeKind::Picture:
        corners = {{-size.x * 0.5f, -size.y * 0.5f},
                   {size.x * 0.5f, size.y * 0.5f},
                   {-size.x * 0.5f, size.y * 0.5f},
                   {size.x * 0.5f, -size.y * 0.5f}};
        break;
    case ShapeKind::Circle:
        corners = {{-radius, -radius}, {radius, radius}, {-radius, radius}, {radius, -radius}};
        break;
    case ShapeKind::Polygon:
        corners = points;
        break;
    }
    if (corners.empty()) {
        const Vec3 at = object().position();
        return {at.x, at.y, 0, 0};
    }
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec2 corner : corners) {
        const Vec2 p = object().transformPoint({corner.x, corner.y, 0}).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Shape::drawPolygon(DrawList& list) {
    const Placement place(object());
    const std::vector<int>& indices = triangles();
    m_scratch.clear();
    for (int i : indices) {
        m_scratch.push_back(place(points[static_cast<std::size_t>(i)]));
    }
    list.addWorldTriangles(order, m_scratch, color);
}

void Shape::drawFillToBottom(DrawList& list) {
    if (points.size() < 2) {
        return;
    }
    const Placement place(object());
    m_line.clear();
    bool rising = true, falling = true;
    for (const Vec2& p : points) {
        m_line.push_back(place(p));
        if (m_line.size() > 1) {
            const float previousX = m_line[m_line.size() - 2].x;
            rising = rising && m_line.back().x >= previousX;
            falling = falling && m_line.back().x <= previousX;
        }
    }
    // Under a line that runs one way across, each segment stands on a rectangle down to the
    // bottom: cheap to fill, and the renderer leaves out what ground drawn later hides. Only the
    // sliver between the segment and its lower end needs triangles, which reach a pixel into the
    // rectangle so that no seam shows. That overlap would show through a translucent ground, and
    // a line that turns back would overlap itself, so those are filled with triangles down to
    // the bottom, segment by segment.
    const bool onRectangles = (rising || falling) && color.a >= 1;
    const float bottom = list.viewBounds().y - kBelowViewMargin;
    m_scratch.clear();
    for (std::size_t i = 1; i < m_line.size(); ++i) {
        const Vec2 a = m_line[i - 1], b = m_line[i];
        float floor = bottom;
        const float lowerEnd = std::min(a.y, b.y);
        if (onRectangles && lowerEnd > bottom) {
            // Corners at the segment's own ends: the next segment's rectangle then starts on
            // exactly the same pixel.
            const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
            list.addWorldQuad(
                order, {Vec2{left, bottom}, {right, bottom}, {right, lowerEnd}, {left, lowerEnd}}, color);
            floor = lowerEnd - 1 / list.pixelsPerUnit();
        }
        const Vec2 aFoot{a.x, std::min(floor, a.y)}, bFoot{b.x, std::min(floor, b.y)};
        m_scratch.insert(m_scratch.end(), {a, b, bFoot, a, bFoot, aFoot});
    }
    list.addWorldTriangles(order, m_scratch, color);
}

const std::vector<int>& Shape::triangles() {
    if (points != m_triangulatedPoints) {
        m_triangulatedPoints = points;
        m_triangles = Triangulator::triangulate(points);
    }
    return m_triangles;
}

} // namespace toad
