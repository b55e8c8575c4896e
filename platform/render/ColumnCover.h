#pragma once

#include <vector>

namespace toad {

// A box of whole output pixels, y down: left and top inside it, right and bottom just past it.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// How much of each pixel column of the view is already painted, from the bottom of the view up,
// by opaque rectangles drawn over it later. Walking the world from the top of the draw order
// down, the renderer cuts away what ground and sky drawn later would hide: on a software
// renderer every pixel painted twice costs as much as one that shows.
class ColumnCover {
  public:
    // Nothing covered yet over columns [left, right), down to row `bottom`.
    void reset(int left, int right, int bottom);
    // The part of `box` that still shows: its bottom raised to the lowest row left uncovered in
    // any of its columns. Empty when all of it is hidden.
    PixelBox visiblePart(PixelBox box) const;
    // An opaque box drawn over what comes before it: columns where it reaches down to what is
    // already covered are covered from its top.
    void cover(const PixelBox& box);
    // True when every column is covered from row `top` down.
    bool coversFrom(int top) const;

  private:
    int m_left = 0;
    int m_bottom = 0;
    std::vector<int> m_coveredFrom; // per column, the highest row from which all below is covered
};

} // namespace toad
