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
    t.op("ShowStored", &ZhabaSoul::ShowStored);
}

void ZhabaSoul::onStart() {
    if (auto_start) {
        ShowStored();
    }
}

void ZhabaSoul::ShowStored() {
    selectToad(keys::selectedToad.get(settings()));
    // A figure shown on its own reads an absent hat as hat 0; the selector stores -1 at once.
    selectHat(keys::selectedHat.exists(settings()) ? keys::selectedHat.get(settings()) : 0);
}

void ZhabaSoul::selectToad(int id) {
    selected_toad = id;
    SelectUtil::selectOne(souls, id);
}

void ZhabaSoul::selectHat(int id) {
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
