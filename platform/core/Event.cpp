/*
 * Runs an event's actions in list order, each on the target object itself or on the first matching
 * component found there. An action is skipped, and the rest still run, when its target is gone,
 * its component is absent or its operation is unresolved.
 */
#include "platform/core/Event.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace toad {

namespace {

void runObjectAction(Object& target, const Action& action, const ArgValue& arg) {
    if (action.op == "SetActive") {
        target.setActive(std::get<bool>(arg));
    } else if (action.op == "Remove") {
        target.remove();
    }
}

} // namespace

void Event::fire(const ArgValue& argument) const {
    // Copy: an action may rebuild the very event it belongs to.
    const std::vector<Action> snapshot = actions;
    for (const Action& action : snapshot) {
        Object* target = action.target.get();
        if (target == nullptr) {
            continue;
        }
        // An argument set on the action wins; the event's own is used only where the action holds
        // monostate.
        const ArgValue& arg = std::holds_alternative<std::monostate>(action.arg) ? argument : action.arg;
        if (action.componentType == nullptr) {
            runObjectAction(*target, action, arg);
            continue;
        }
        Component* component = target->getComponent(*action.componentType);
        if (component == nullptr || action.resolved == nullptr) {
            continue;
        }
        runGuarded(*component, action.op, [&] { action.resolved->call(*component, arg); });
    }
}

} // namespace toad
