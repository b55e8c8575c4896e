#include "progression/ZhabaSoul.h"

#include "progression/SelectUtil.h"
#include "progression/Soul.h"
#include "state/SettingsKeys.h"

#include <string>

namespace toad {

TOAD_COMPONENT(ZhabaSoul) {
    t.field("selected_toad", &ZhabaSoul::selected_toad);
    t.field("souls", &ZhabaSoul::souls);
    t.field("auto_start", &ZhabaSoul::auto_start);
    t.op("selectToad", &ZhabaSoul::selectToad);
    t.op("selectHat", &ZhabaSoul::selectHat);
}

void ZhabaSoul::onStart() {
    if (auto_start) {
        showStored();
    }
}

// The choice can change after this figure started (the selector's set-up, the selection
// screen), so a figure on its own keeps up with what is stored.
void ZhabaSoul::onFrame() {
    if (auto_start && (storedToad() != selected_toad || storedHat() != m_shownHat)) {
        showStored();
    }
}

int ZhabaSoul::storedToad() const {
    return keys::selectedToad.get(settings());
}

// Read on its own, an absent hat is hat 0; the selector's set-up stores -1 at once.
int ZhabaSoul::storedHat() const {
    return keys::selectedHat.exists(settings()) ? keys::selectedHat.get(settings()) : 0;
}

void ZhabaSoul::showStored() {
    selectToad(storedToad());
    selectHat(storedHat());
}

void ZhabaSoul::selectToad(int id) {
    selected_toad = id;
    SelectUtil::selectOne(souls, id);
}

void ZhabaSoul::selectHat(int id) {
    m_shownHat = id;
    if (selected_toad < 0 || static_cast<std::size_t>(selected_toad) >= souls.size() ||
        !souls[selected_toad]) {
        return;
    }
    if (Soul* soul = souls[selected_toad]->getComponent<Soul>()) {
        soul->selectHat(id);
    }
}

void ZhabaSoul::reportSceneFaults(std::vector<std::string>& faults) const {
    for (std::size_t i = 0; i < souls.size(); ++i) {
        if (!souls[i] || souls[i]->getComponent<Soul>() == nullptr) {
            faults.push_back(object().path() + ": ZhabaSoul.souls[" + std::to_string(i) +
                             "] is not a figure with a Soul");
        }
    }
}

} // namespace toad
