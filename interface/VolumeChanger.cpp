#include "interface/VolumeChanger.h"

#include "platform/settings/Settings.h"
#include "platform/ui/Scrollbar.h"
#include "state/StoredVolume.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(VolumeChanger) {
    t.field("var_name", &VolumeChanger::var_name);
    t.op("valueChanged", &VolumeChanger::valueChanged);
}

void VolumeChanger::onStart() {
    if (auto* bar = object().getComponent<Scrollbar>()) {
        // Shown without firing the bar's change event: nothing was edited yet.
        bar->value = readVolume(settings(), StoredKey<float>(var_name));
    }
}

// Stored in thousandths: the bar's geometry leaves float dust (0.24999994 for a quarter), and no
// ear tells a finer step.
void VolumeChanger::valueChanged() {
    if (const auto* bar = object().getComponent<Scrollbar>()) {
        settings().setFloat(var_name, std::round(bar->value * 1000.0f) / 1000.0f);
    }
}

} // namespace toad
