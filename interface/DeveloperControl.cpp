/*
 * Deactivates its object at creation unless the engine runs in developer mode.
 */
#include "interface/DeveloperControl.h"

#include "platform/core/Engine.h"

namespace toad {

TOAD_COMPONENT(DeveloperControl) {}

void DeveloperControl::onCreate() {
    if (!engine().developerMode()) {
        object().setActive(false);
    }
}

} // namespace toad
