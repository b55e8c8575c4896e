#include "interface/Tutorial.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "state/StoredKey.h"

namespace toad {

TOAD_COMPONENT(Tutorial) {
    t.field("bool_name", &Tutorial::bool_name);
    t.field("surface", &Tutorial::surface);
    t.op("tryShow", &Tutorial::tryShow);
    t.op("show", &Tutorial::show);
    t.op("hide", &Tutorial::hide);
    t.op("PauseGame", &Tutorial::PauseGame);
    t.op("ResumeGame", &Tutorial::ResumeGame);
}

namespace {
constexpr int kSeen = 1;
}

void Tutorial::tryShow() {
    log().info("DA"); // the game's fixed log line when a hint is asked for, word for word
    if (ComposedKey<int>(bool_name).get(settings()) != kSeen) {
        show();
    }
}

void Tutorial::show() {
    // Marked seen before it is up, so a game that ends while the hint shows never shows it again.
    ComposedKey<int>(bool_name).set(settings(), kSeen);
    setSurfaceShown(true);
    m_up = true;
    PauseGame();
}

void Tutorial::hide() {
    m_up = false;
    ResumeGame();
    setSurfaceShown(false);
}

void Tutorial::onRemove() {
    if (m_up) {
        ResumeGame();
    }
}

// Holds no count of pauses: one ResumeGame ends any number of them and sets the scale to 1,
// whatever it was before.
void Tutorial::PauseGame() {
    engine().setTimeScale(0);
    log().info("Pause Game");
}

void Tutorial::ResumeGame() {
    engine().setTimeScale(1);
    log().info("Resume Game");
}

void Tutorial::setSurfaceShown(bool shown) const {
    if (surface) {
        surface->setActive(shown);
    }
}

} // namespace toad
