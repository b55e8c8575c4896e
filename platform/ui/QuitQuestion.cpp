/*
 * Finds the quit question that applies now and carries out its answers: Ask and Cancel switch the
 * panel on and off, and Quit passes the request to the engine.
 */
#include "platform/ui/QuitQuestion.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace toad {

TOAD_COMPONENT(QuitQuestion) {
    t.field("panel", &QuitQuestion::panel);
    t.field("askedWhile", &QuitQuestion::askedWhile);
    t.op("Ask", &QuitQuestion::Ask);
    t.op("Cancel", &QuitQuestion::Cancel);
    t.op("Quit", &QuitQuestion::Quit);
}

QuitQuestion* QuitQuestion::of(const Scene& scene) {
    for (QuitQuestion* question : scene.componentsOf<QuitQuestion>()) {
        const Object* screen = question->askedWhile.get();
        // Without a screen in askedWhile an active question always applies; otherwise that screen
        // must be active in the hierarchy too.
        if (question->isActive() && (screen == nullptr || screen->activeInHierarchy())) {
            return question;
        }
    }
    return nullptr;
}

void QuitQuestion::Ask() {
    if (Object* shown = panel.get()) {
        shown->setActive(true);
    }
}

void QuitQuestion::Cancel() {
    if (Object* shown = panel.get()) {
        shown->setActive(false);
    }
}

void QuitQuestion::Quit() {
    engine().requestQuit();
}

} // namespace toad
