/*
 * Draws one canvas rectangle in the element's space, handing the draw list both the colour and the
 * picture.
 */
#include "platform/ui/Image.h"

#include "platform/render/DrawList.h"

namespace toad {

TOAD_COMPONENT(Image) {
    t.field("color", &Image::color);
    t.field("picture", &Image::picture);
    t.field("raycastTarget", &Image::raycastTarget);
}

void Image::drawUi(DrawList& list, const UiSpace& space) {
    list.addCanvasRect(space.onCanvas(), color, &picture);
}

} // namespace toad
