/*
 * Turns a stamp's image full white when its settings key holds exactly 1, and otherwise leaves the
 * image alone.
 */
#include "encounters/Stamps.h"

#include "platform/ui/Image.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(Stamps) {
    t.field("god", &Stamps::god);
    t.field("box", &Stamps::box);
    t.field("pepe", &Stamps::pepe);
}

namespace {

// Never takes the colour back, so a stamp once lit is not dimmed by a later refresh.
void lightWhenEarned(const Ref<Image>& stamp, bool earned) {
    if (stamp && earned) {
        stamp->color = Color{1, 1, 1, 1};
    }
}

} // namespace

void Stamps::refresh() {
    lightWhenEarned(god, keys::stampGod.get(settings()) == 1);
    lightWhenEarned(box, keys::stampBox.get(settings()) == 1);
    lightWhenEarned(pepe, keys::stampPepe.get(settings()) == 1);
}

} // namespace toad
