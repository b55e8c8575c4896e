/*
 * Cuts one outline into convex, counter-clockwise parts and appends them to the caller's list. The
 * outline is first cleaned, then refused if it has no area, then reversed if it runs clockwise,
 * because each later test reads a left turn as convex. A convex outline goes straight to the fan
 * split; a concave one is cut into triangles, which are then joined again as far as convexity and
 * the corner limit allow. Points are copied, never recomputed, so the exact comparisons between
 * pieces hold.
 */
#include "platform/physics/ConvexParts.h"

#include <algorithm>
#include <optional>

namespace toad {

namespace {

using Polygon = std::vector<Vec2>;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Twice the signed area of triangle abc: positive for a left turn at b, negative for a right turn,
// zero when the three lie on one line.
float turn(Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, c - b);
}

// Positive for counter-clockwise outlines. The square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1
// + 0 = 2, so its area is 1; reversed it gives -1.
float signedArea(const Polygon& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        twice += cross(p[i], p[(i + 1) % p.size()]);
    }
    return twice * 0.5f;
}

// Drops repeated points and corners that do not turn, which would only make slivers.
Polygon cleaned(const Polygon& outline) {
    Polygon p;
    for (Vec2 v : outline) {
        if (p.empty() || !(p.back() == v)) {
            p.push_back(v);
        }
    }
    // An outline may repeat its first point at the end to close itself; the edge back to the start
    // is implied here.
    while (p.size() > 1 && p.front() == p.back()) {
        p.pop_back();
    }
    // Dropping a corner changes the turn at both its neighbours, and the erase makes this pass
    // skip the next corner, so passes repeat until one removes nothing. Three points on a line end
    // as two, which convexParts refuses.
    bool removed = true;
    while (removed && p.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const std::size_t n = p.size();
            if (turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) == 0) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return p;
}

// Expects counter-clockwise corners; a clockwise triangle fails. Straight corners pass.
bool isConvex(const Polygon& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (turn(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) {
            return false;
        }
    }
    return true;
}

// A convex polygon with too many corners becomes a fan of convex pieces sharing its first corner.
void splitFan(const Polygon& p, std::size_t maxVertices, std::vector<Polygon>& parts) {
    if (p.size() <= maxVertices) {
        parts.push_back(p);
        return;
    }
    // Stepping by maxVertices - 2 makes neighbouring pieces share a diagonal. Eight corners with a
    // limit of 5 give 0,1,2,3,4 and 0,4,5,6,7. A limit below 3 would never advance, hence the
    // minimum set in convexParts.
    for (std::size_t start = 1; start + 1 < p.size(); start += maxVertices - 2) {
        Polygon piece{p[0]};
        for (std::size_t i = start; i < p.size() && piece.size() < maxVertices; ++i) {
            piece.push_back(p[i]);
        }
        parts.push_back(std::move(piece));
    }
}

bool insideOrOn(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise outline. False when no ear is left: the outline crosses itself.
bool triangulate(const Polygon& p, std::vector<Polygon>& triangles) {
    // Indices into p of the corners not yet clipped, still in outline order.
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    while (left.size() > 3) {
        const std::size_t n = left.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vec2 a = p[left[(i + n - 1) % n]], b = p[left[i]], c = p[left[(i + 1) % n]];
            const float t = turn(a, b, c);
            if (t < 0) {
                continue;
            }
            // A corner with t of zero skips this search and is removed without making a triangle,
            // as it covers no area.
            bool empty = true;
            for (std::size_t j = 0; j < n && empty && t > 0; ++j) {
                if (j != i && j != (i + n - 1) % n && j != (i + 1) % n) {
                    empty = !insideOrOn(a, b, c, p[left[j]]);
                }
            }
            if (!empty) {
                continue;
            }
            if (t > 0) {
                triangles.push_back({a, b, c});
            }
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            return false;
        }
    }
    if (turn(p[left[0]], p[left[1]], p[left[2]]) > 0) {
        triangles.push_back({p[left[0]], p[left[1]], p[left[2]]});
    }
    return true;
}

// Joins two convex pieces along a shared edge when the result is convex and small enough.
std::optional<Polygon> merged(const Polygon& a, const Polygon& b, std::size_t maxVertices) {
    for (std::size_t ia = 0; ia < a.size(); ++ia) {
        const Vec2 p = a[ia], q = a[(ia + 1) % a.size()];
        for (std::size_t ib = 0; ib < b.size(); ++ib) {
            // Both pieces run counter-clockwise, so a shared edge p to q in one appears as q to p
            // in the other.
            if (!(b[ib] == q && b[(ib + 1) % b.size()] == p)) {
                continue;
            }
            Polygon joined;
            // Goes round a from q to p, then adds b without those two corners: two triangles make
            // 3 + 3 - 2 = 4.
            for (std::size_t k = 0; k < a.size(); ++k) {
                joined.push_back(a[(ia + 1 + k) % a.size()]);
            }
            for (std::size_t k = 2; k < b.size(); ++k) {
                joined.push_back(b[(ib + k) % b.size()]);
            }
            // Corners that became straight at the seam go before the count, so they do not use up
            // the limit.
            joined = cleaned(joined);
            if (joined.size() <= maxVertices && isConvex(joined)) {
                return joined;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void mergeNeighbours(std::vector<Polygon>& pieces, std::size_t maxVertices) {
    bool joinedAny = true;
    // Each join removes one piece, so this ends; the scan restarts because the grown piece may now
    // fit neighbours it was refused before.
    while (joinedAny) {
        joinedAny = false;
        for (std::size_t i = 0; i < pieces.size() && !joinedAny; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !joinedAny; ++j) {
                if (auto joined = merged(pieces[i], pieces[j], maxVertices)) {
                    pieces[i] = std::move(*joined);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    joinedAny = true;
                }
            }
        }
    }
}

} // namespace

bool convexParts(const std::vector<Vec2>& outline, std::size_t maxVertices,
                 std::vector<std::vector<Vec2>>& parts) {
    maxVertices = std::max<std::size_t>(maxVertices, 3);
    Polygon p = cleaned(outline);
    if (p.size() < 3 || signedArea(p) == 0) {
        return false;
    }
    if (signedArea(p) < 0) {
        std::reverse(p.begin(), p.end());
    }
    if (isConvex(p)) {
        splitFan(p, maxVertices, parts);
        return true;
    }
    std::vector<Polygon> pieces;
    const bool whole = triangulate(p, pieces);
    mergeNeighbours(pieces, maxVertices);
    parts.insert(parts.end(), pieces.begin(), pieces.end());
    return whole;
}

} // namespace toad
