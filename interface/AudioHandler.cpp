/*
 * Passes requests to play by name on to the music and effects player, whose reference is taken
 * once at start; without a player the requests do nothing.
 */
#include "interface/AudioHandler.h"

namespace toad {

TOAD_COMPONENT(AudioHandler) {
    t.field("on_load", &AudioHandler::on_load);
    t.field("clickSfx", &AudioHandler::clickSfx);
    t.op("playSfx", &AudioHandler::playSfx);
    t.op("playMusic", &AudioHandler::playMusic);
}

void AudioHandler::onStart() {
    // Taken before on_load fires, so that actions bound to it can already play.
    am = AudioManager::m_instance;
    on_load.fire();
}

void AudioHandler::playSfx(const std::string& s) {
    if (am) {
        am->PlaySFX(s);
    }
}

void AudioHandler::playMusic(const std::string& s) {
    if (am && am->currentMusic() == nullptr) {
        am->PlayMusic(s);
    }
}

void AudioHandler::onAnyButtonClick(const Button&) {
    if (!clickSfx.empty()) {
        playSfx(clickSfx);
    }
}

} // namespace toad
