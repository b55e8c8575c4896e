/*
 * Compares cargo; absent strings match each other, but not empty ones.
 */
#include "delivery/Item.h"

namespace toad {

bool Item::isEqual(const Item& a, const Item& b) {
    return a.name == b.name && a.weight == b.weight && a.from == b.from && a.target == b.target;
}

} // namespace toad
