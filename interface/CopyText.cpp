/*
 * Compares the two labels each frame and sets the target's text only when it differs, skipping
 * frames where either label is missing.
 */
#include "interface/CopyText.h"

#include "platform/ui/Label.h"

namespace toad {

TOAD_COMPONENT(CopyText) {
    t.field("from", &CopyText::from);
    t.field("to", &CopyText::to);
}

void CopyText::onFrame() {
    Label* source = from.get();
    Label* target = to.get();
    if (source != nullptr && target != nullptr && target->text != source->text) {
        target->setText(source->text);
    }
}

} // namespace toad
