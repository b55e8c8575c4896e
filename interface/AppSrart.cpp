#include "interface/AppSrart.h"

#include "platform/analytics/AnalyticsClient.h"

namespace toad {

TOAD_COMPONENT(AppSrart) {}

void AppSrart::onCreate() {
    AnalyticsClient* client = &analytics();
    // The check reports back on a worker thread: switching collection on is all that happens there,
    // and the client itself is safe to call from any thread. Events sent meanwhile are kept.
    client->checkDependencies([client](bool) { client->setCollectionEnabled(true); });
}

} // namespace toad
