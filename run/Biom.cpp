/*
 * Registers the fields of Biom by name with the reflection system, which is how scene data can
 * fill them.
 */
#include "run/Biom.h"

#include "platform/core/Reflection.h"

namespace toad {

TOAD_RECORD(Biom) {
    t.field("name", &Biom::name);
    t.field("canGen", &Biom::canGen);
    t.field("minBiomSize", &Biom::minBiomSize);
    t.field("maxBiomSize", &Biom::maxBiomSize);
    t.field("start_tile", &Biom::start_tile);
    t.field("end_tile", &Biom::end_tile);
    t.field("tiles", &Biom::tiles);
}

} // namespace toad
