/*
 * Hands the hat list to SelectUtil, so a number outside it hides every hat.
 */
#include "progression/Soul.h"

#include "progression/SelectUtil.h"

namespace toad {

TOAD_COMPONENT(Soul) {
    t.field("hats", &Soul::hats);
    t.op("selectHat", &Soul::selectHat);
}

void Soul::selectHat(int id) {
    SelectUtil::selectOne(hats, id);
}

} // namespace toad
