/*
 * Registers the label's fields for scene data and hands its text to the draw list with its style,
 * canvas rectangle and scale.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(Label) {
    t.field("text", &Label::text);
    t.field("fontSize", &Label::fontSize);
    t.field("bold", &Label::bold);
    t.field("color", &Label::color);
    t.field("alignment", &Label::alignment);
    t.field("verticalAlignment", &Label::verticalAlignment);
    t.field("wrap", &Label::wrap);
    t.field("shrinkToFit", &Label::shrinkToFit);
    t.field("struck", &Label::struck);
    t.op("SetText", &Label::setText);
}

void Label::drawUi(DrawList& list, const UiSpace& space) {
    if (text.empty()) {
        return;
    }
    const TextStyle style{fontSize, bold, color, alignment, verticalAlignment, wrap, shrinkToFit, struck};
    // The text is laid out at the element's own size and scaled with it.
    const Rect canvasRect = space.onCanvas();
    // Only the vertical scale is passed on, without its sign: a scale of (2, 1.5) gives 1.5, and a
    // mirrored -1 gives 1.
    list.addCanvasText(canvasRect, text, style, std::abs(space.scale.y), weakSelf());
}

} // namespace toad
