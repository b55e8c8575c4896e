#include "platform/render/Shape.h"

#include "platform/render/DrawList.h"
#include "platform/render/Triangulator.h"

#include <algorithm>
#include <cmath>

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
    m_scratch.clear();
    bool rising = true, falling = true;
    float lowest = place(points[0]).y;
    for (const Vec2& p : points) {
        m_scratch.push_back(place(p));
        const Vec2 here = m_scratch.back();
        lowest = std::min(lowest, here.y);
        if (m_scratch.size() > 1) {
            const float previousX = m_scratch[m_scratch.size() - 2].x;
            rising = rising && here.x >= previousX;
            falling = falling && here.x <= previousX;
        }
    }
    // Under a line that runs one way across, everything below its lowest point is one rectangle
    // (cheap to fill); only the band above that needs triangles, which reach a pixel into the
    // rectangle so that no seam shows between them. That overlap would show through a
    // translucent ground, so such ground, and a line that turns back, is filled down to the
    // bottom segment by segment.
    const float bottom = list.viewBounds().y - kBelowViewMargin;
    float floor = bottom;
    if ((rising || falling) && lowest > bottom && color.a >= 1) {
        const float left = std::min(m_scratch.front().x, m_scratch.back().x);
        const float right = std::max(m_scratch.front().x, m_scratch.back().x);
        list.addWorldRect(order, {left, bottom, right - left, lowest - bottom}, color);
        floor = lowest - 1 / list.pixelsPerUnit();
    }
    m_line.swap(m_scratch);
    m_scratch.clear();
    for (std::size_t i = 1; i < m_line.size(); ++i) {
        const Vec2 a = m_line[i - 1], b = m_line[i];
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
