/*
 * Cuts an outline into triangles by clipping one corner at a time off a ring of indices until
 * fewer than three are left. The Ring constructor drops repeated neighbours and makes the ring
 * counter-clockwise, which the sign tests in isEar() and insideTriangle() depend on. The clip loop
 * then removes flat corners without output and emits a triangle for each other corner it takes.
 */
#include "platform/render/Triangulator.h"

#include <algorithm>

namespace toad {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn, 0 when the
// points are in line. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(std::span<const Vec2> outline) {
    float area = 0;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    }
    return area * 0.5f;
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a corner touching the
// cut also blocks an ear.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The corners left to clip, as a ring of indices into the outline, counter-clockwise.
class Ring {
  public:
    // Keeps a view of the outline, not a copy, so the points must outlive the ring.
    Ring(std::span<const Vec2> outline) : m_outline(outline) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            if (m_corners.empty() || !(outline[i] == outline[m_corners.back()])) {
                m_corners.push_back(static_cast<int>(i));
            }
        }
        while (m_corners.size() > 1 && outline[m_corners.front()] == outline[m_corners.back()]) {
            m_corners.pop_back();
        }
        if (m_corners.size() >= 3 && signedArea(outline) < 0) {
            std::reverse(m_corners.begin(), m_corners.end());
        }
    }

    std::size_t size() const { return m_corners.size(); }
    // Wraps around, so callers write i + n - 1 for the previous corner and avoid going below zero
    // in unsigned arithmetic.
    Vec2 at(std::size_t i) const { return m_outline[m_corners[i % m_corners.size()]]; }
    int index(std::size_t i) const { return m_corners[i % m_corners.size()]; }
    void erase(std::size_t i) { m_corners.erase(m_corners.begin() + static_cast<std::ptrdiff_t>(i)); }

    // Whether the corner i and its neighbours cut off a triangle with no other corner in it.
    bool isEar(std::size_t i) const {
        const std::size_t n = size();
        const Vec2 a = at(i + n - 1), b = at(i), c = at(i + 1);
        if (cross(a, b, c) <= 0) {
            return false;
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) {
                continue;
            }
            const Vec2 p = at(k);
            // Another corner at the same position as a, b or c does not block the ear, so an
            // outline that touches itself at a point can still be clipped.
            if (!(p == a) && !(p == b) && !(p == c) && insideTriangle(p, a, b, c)) {
                return false;
            }
        }
        return true;
    }

    bool isFlat(std::size_t i) const {
        const std::size_t n = size();
        return cross(at(i + n - 1), at(i), at(i + 1)) == 0;
    }

  private:
    std::span<const Vec2> m_outline;
    std::vector<int> m_corners;
};

} // namespace

std::vector<int> Triangulator::triangulate(std::span<const Vec2> outline) {
    std::vector<int> triangles;
    if (outline.size() < 3) {
        return triangles;
    }
    Ring ring(outline);
    std::size_t sinceLastClip = 0;
    std::size_t i = 0;
    // Ends because each pass erases a corner or raises the count that forces a clip. A
    // counter-clockwise square 0, 1, 2, 3 gives (3, 0, 1), then (3, 1, 2) from the ring 1, 2, 3.
    while (ring.size() >= 3) {
        i %= ring.size();
        const std::size_t n = ring.size();
        if (ring.isFlat(i)) {
            ring.erase(i);
            sinceLastClip = 0;
            continue;
        }
        // A full turn without an ear means the outline crosses itself: clip anyway to go on.
        if (ring.isEar(i) || sinceLastClip > n) {
            triangles.insert(triangles.end(), {ring.index(i + n - 1), ring.index(i), ring.index(i + 1)});
            // i now stands on the following corner; the modulo at the top of the loop brings it
            // back to 0 if the last one was erased.
            ring.erase(i);
            sinceLastClip = 0;
            continue;
        }
        ++i;
        ++sinceLastClip;
    }
    return triangles;
}

} // namespace toad
