/*
 * Collects a frame's drawing as items that refer by index to shared lists of vertices, texts and
 * picture names. After begin empties the lists, world items go straight to m_world, while canvas
 * items pass through pushCanvas, which stamps the current clip on them. Items are kept in the
 * order they were added; nothing is sorted here. Indices, unlike pointers, stay good when the
 * lists grow, but only until the next begin.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace toad {

namespace {
// A circle is a fan of this many segments per pixel of radius, within bounds, so small
// circles stay cheap and large ones stay round.
constexpr float kCircleSegmentsPerPixel = 0.5f;
constexpr int kMinCircleSegments = 12;
constexpr int kMaxCircleSegments = 96;
} // namespace

void DrawList::begin(const Rect& viewBounds, float pixelsPerUnit) {
    m_viewBounds = viewBounds;
    m_pixelsPerUnit = pixelsPerUnit;
    // Canvas order and clipping are reset too, so a clip left on in one frame does not reach the
    // next.
    m_canvasOrder = 0;
    m_canvasClipped = false;
    m_world.clear();
    m_canvas.clear();
    m_vertices.clear();
    m_texts.clear();
    m_pictures.clear();
}

void DrawList::addWorldTriangles(int order, std::span<const Vec2> corners, Color color) {
    // Leftover corners that make no whole triangle are dropped: 8 corners give 6 vertices.
    const std::size_t count = corners.size() - corners.size() % 3;
    if (count == 0) {
        return;
    }
    DrawItem item;
    item.order = order;
    item.color = color;
    item.firstVertex = static_cast<std::uint32_t>(m_vertices.size());
    item.vertexCount = static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_vertices.push_back({corners[i], {}});
    }
    m_world.push_back(item);
}

void DrawList::addWorldQuad(int order, const Quad& corners, Color color, const Picture* picture) {
    m_world.push_back(quadItem(order, corners, color, picture));
}

void DrawList::addWorldCircle(int order, Vec2 centre, float radius, Color color) {
    // Written as a negation so that a NaN radius is rejected along with zero and negative ones.
    if (!(radius > 0)) {
        return;
    }
    // At 72 pixels per unit, radius 1 gives 36 segments, radius 0.1 gives 3, raised to 12, and
    // radius 5 gives 180, cut to 96.
    const int segments = std::clamp(static_cast<int>(radius * m_pixelsPerUnit * kCircleSegmentsPerPixel),
                                    kMinCircleSegments, kMaxCircleSegments);
    DrawItem item;
    item.order = order;
    item.color = color;
    item.firstVertex = static_cast<std::uint32_t>(m_vertices.size());
    item.vertexCount = static_cast<std::uint32_t>(segments * 3);
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    // The fan starts at angle 0, and each triangle reuses the previous rim point, so neighbours
    // share an edge without gaps.
    Vec2 previous = centre + Vec2{radius, 0};
    for (int i = 1; i <= segments; ++i) {
        const float angle = step * static_cast<float>(i);
        const Vec2 next = centre + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
        m_vertices.push_back({centre, {}});
        m_vertices.push_back({previous, {}});
        m_vertices.push_back({next, {}});
        previous = next;
    }
    m_world.push_back(item);
}

void DrawList::addWorldRect(int order, const Rect& rect, Color color) {
    m_world.push_back(quadItem(order, cornersOf(rect), color, nullptr));
}

void DrawList::addCanvasRect(const Rect& rect, Color color, const Picture* picture) {
    pushCanvas(quadItem(m_canvasOrder, cornersOf(rect), color, picture));
}

void DrawList::pushCanvas(DrawItem item) {
    // The clip is copied into the item, so a later setCanvasClip affects only what is added after
    // it.
    item.clipped = m_canvasClipped;
    item.clip = m_canvasClip;
    m_canvas.push_back(item);
}

DrawList::Quad DrawList::cornersOf(const Rect& rect) {
    return {rect.min(), Vec2{rect.x + rect.w, rect.y}, rect.max(), Vec2{rect.x, rect.y + rect.h}};
}

void DrawList::addCanvasText(const Rect& rect, std::string text, const TextStyle& style, float scale,
                             std::weak_ptr<const void> cacheOwner) {
    DrawItem item;
    item.order = m_canvasOrder;
    item.color = style.color;
    // Taken before the push below, so it is the index the new text will get.
    item.text = static_cast<int>(m_texts.size());
    m_texts.push_back({rect, std::move(text), style, scale, std::move(cacheOwner)});
    pushCanvas(item);
}

DrawItem DrawList::quadItem(int order, const Quad& corners, Color color, const Picture* picture) {
    // Picture coordinates run down from the top-left, as pictures are stored.
    static constexpr std::array<Vec2, 4> kUv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    // Corners 0 and 2 must stay the first and third vertex: an axis-aligned item promises opposite
    // corners there.
    static constexpr std::array<int, 6> kTriangles{0, 1, 2, 0, 2, 3};
    DrawItem item;
    item.order = order;
    item.color = color;
    item.picture = pictureIndex(picture);
    // The comparison is exact and expects the bottom edge first, so a quad turned by a quarter is
    // drawn as triangles even though its sides are straight.
    item.axisAligned = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                       corners[2].y == corners[3].y && corners[3].x == corners[0].x;
    item.firstVertex = static_cast<std::uint32_t>(m_vertices.size());
    item.vertexCount = kTriangles.size();
    for (int corner : kTriangles) {
        m_vertices.push_back({corners[corner], kUv[corner]});
    }
    return item;
}

int DrawList::pictureIndex(const Picture* picture) {
    // A picture without a name counts as none, and the item is drawn in plain colour.
    if (picture == nullptr || picture->name.empty()) {
        return -1;
    }
    // Each name is stored once per frame, so items with the same picture share an index. The
    // search is linear in the number of different pictures.
    const auto found = std::find(m_pictures.begin(), m_pictures.end(), picture->name);
    if (found != m_pictures.end()) {
        return static_cast<int>(found - m_pictures.begin());
    }
    m_pictures.push_back(picture->name);
    return static_cast<int>(m_pictures.size()) - 1;
}

} // namespace toad
