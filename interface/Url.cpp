/*
 * Hands the address from scene data unchanged to the engine's web links.
 */
#include "interface/Url.h"

#include "platform/core/Engine.h"

namespace toad {

TOAD_COMPONENT(Url) {
    t.op("openUrl", &Url::openUrl);
}

void Url::openUrl(std::string address) {
    engine().webLinks().open(address);
}

} // namespace toad
