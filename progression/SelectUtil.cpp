/*
 * Hides the whole list before showing one entry, so the entry shown before needs no tracking;
 * empty references are skipped.
 */
#include "progression/SelectUtil.h"

#include "platform/core/Object.h"

namespace toad {

void SelectUtil::selectOne(const std::vector<ObjectRef>& list, int active) {
    for (const ObjectRef& entry : list) {
        if (entry) {
            entry->setActive(false);
        }
    }
    if (active < 0 || static_cast<std::size_t>(active) >= list.size() || !list[active]) {
        return;
    }
    list[active]->setActive(true);
}

} // namespace toad
