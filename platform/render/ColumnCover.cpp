/*
 * Tracks, for each pixel column, the row from which opaque boxes hide everything below. After
 * reset, boxes come from last drawn to first, each asking visiblePart before cover; the other way
 * round a box would hide itself.
 */
#include "platform/render/ColumnCover.h"

#include <algorithm>

namespace toad {

void ColumnCover::reset(int left, int right, int bottom) {
    m_left = left;
    m_bottom = bottom;
    m_coveredFrom.assign(static_cast<std::size_t>(std::max(right - left, 0)), bottom);
}

PixelBox ColumnCover::visiblePart(PixelBox box) const {
    const int first = std::max(box.left - m_left, 0);
    const int last = std::min(box.right - m_left, static_cast<int>(m_coveredFrom.size()));
    // Outside the view's columns nothing shows at all.
    int lowestUncovered = box.top;
    for (int c = first; c < last; ++c) {
        // The least covered column decides: with columns covered from 80 and 90, a box reaching
        // down to 100 is cut at 90.
        lowestUncovered = std::max(lowestUncovered, m_coveredFrom[static_cast<std::size_t>(c)]);
    }
    box.bottom = std::min(box.bottom, lowestUncovered);
    return box;
}

void ColumnCover::cover(const PixelBox& box) {
    const int columns = static_cast<int>(m_coveredFrom.size());
    const int first = std::max(box.left - m_left, 0);
    const int last = std::min(box.right - m_left, columns);
    for (int c = first; c < last; ++c) {
        int& coveredFrom = m_coveredFrom[static_cast<std::size_t>(c)];
        // A box that ends above the covered part would leave a gap, so it is ignored: with 80
        // covered, rows 50 to 80 count but 50 to 70 do not.
        if (box.bottom >= coveredFrom) {
            coveredFrom = std::min(coveredFrom, box.top);
        }
    }
}

bool ColumnCover::coversFrom(int top) const {
    return std::all_of(m_coveredFrom.begin(), m_coveredFrom.end(), [top](int row) { return row <= top; });
}

} // namespace toad
