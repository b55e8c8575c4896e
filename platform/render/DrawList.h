#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace toad {

enum class TextAlign : int { Left, Centre, Right };
TOAD_ENUM_NAMES(TextAlign, "Left", "Centre", "Right");
enum class TextVerticalAlign : int { Top, Middle, Bottom };
TOAD_ENUM_NAMES(TextVerticalAlign, "Top", "Middle", "Bottom");

// How a text is set. The font size is in canvas units (the 1280x720 reference).
struct TextStyle {
    int fontSize = 24;
    bool bold = false;
    Color color{};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;        // break lines at the rectangle's width as well as at '\n'
    bool shrinkToFit = false; // a text wider than its rectangle is drawn smaller, to its width
    bool struck = false;      // a line through the text, in its colour
};

struct DrawVertex {
    Vec2 position; // world units for world items, canvas units for canvas items
    Vec2 uv;       // picture coordinates, (0, 0) at the top-left of the picture
};

// One thing to draw: a list of triangles in one colour (tinting a picture when it has one), or
// a text.
struct DrawItem {
    int order = 0; // world items: draw order; canvas items: the canvas's sort order
    Color color{};
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0; // three per triangle
    int picture = -1;              // index into pictures(); -1 for plain colour
    int text = -1;                 // index into texts(); the item is that text instead of triangles
    // The two triangles make an axis-aligned rectangle, with opposite corners at the first and
    // third vertex: the renderer may fill it as a rectangle, which is much cheaper in software.
    bool axisAligned = false;
    // Canvas items inside a scroll panel show only within `clip`, a canvas rectangle.
    bool clipped = false;
    Rect clip;
};

struct TextItem {
    Rect rect; // on the canvas
    std::string text;
    TextStyle style;
    float scale = 1; // the element's scale on the canvas, applied to the rendered text
    // The owner keeps the rendered text cached across frames; without one it is rendered anew.
    std::weak_ptr<const void> cacheOwner;
};

// What components hand to the renderer in their draw step. World items are drawn in ascending
// draw order (equal orders in the order they were added) and canvas items over them, in the
// order they were added, canvas by canvas in ascending sort order.
class DrawList {
  public:
    // The corners of a quad, counter-clockwise from the bottom-left.
    using Quad = std::array<Vec2, 4>;

    // Starts a frame whose view shows `viewBounds` of the world at `pixelsPerUnit`.
    void begin(const Rect& viewBounds, float pixelsPerUnit);
    const Rect& viewBounds() const { return m_viewBounds; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }

    // World space.
    void addWorldTriangles(int order, std::span<const Vec2> corners, Color color);
    void addWorldQuad(int order, const Quad& corners, Color color, const Picture* picture = nullptr);
    void addWorldCircle(int order, Vec2 centre, float radius, Color color);
    void addWorldRect(int order, const Rect& rect, Color color);

    // Canvas space: 1280x720 with the origin at the bottom-left.
    void setCanvasOrder(int sortOrder) { m_canvasOrder = sortOrder; }
    int canvasOrder() const { return m_canvasOrder; }
    // Canvas items added from here on show only within `clip` (none: `clipped` false).
    void setCanvasClip(bool clipped, const Rect& clip) {
        m_canvasClipped = clipped;
        m_canvasClip = clip;
    }
    void addCanvasRect(const Rect& rect, Color color, const Picture* picture = nullptr);
    void addCanvasText(const Rect& rect, std::string text, const TextStyle& style, float scale,
                       std::weak_ptr<const void> cacheOwner = {});

    // What the renderer reads.
    const std::vector<DrawItem>& worldItems() const { return m_world; }
    const std::vector<DrawItem>& canvasItems() const { return m_canvas; }
    const std::vector<DrawVertex>& vertices() const { return m_vertices; }
    const std::vector<TextItem>& texts() const { return m_texts; }
    const std::vector<std::string>& pictures() const { return m_pictures; }

  private:
    DrawItem quadItem(int order, const Quad& corners, Color color, const Picture* picture);
    void pushCanvas(DrawItem item);
    static Quad cornersOf(const Rect& rect);
    int pictureIndex(const Picture* picture);

    Rect m_viewBounds;
    float m_pixelsPerUnit = 1;
    int m_canvasOrder = 0;
    bool m_canvasClipped = false;
    Rect m_canvasClip;
    std::vector<DrawItem> m_world;
    std::vector<DrawItem> m_canvas;
    std::vector<DrawVertex> m_vertices;
    std::vector<TextItem> m_texts;
    std::vector<std::string> m_pictures;
};

} // namespace toad
