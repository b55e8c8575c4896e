#pragma once

#include "interface/AudioManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/ClickListener.h"

#include <string>

namespace toad {

// Connects a scene's controls and events to the music and effects player: scene data binds
// its operations to plays by name. With `clickSfx` set it also plays that effect for every
// button clicked in its scene.
class AudioHandler : public Component, public ClickListener {
  public:
    Ref<AudioManager> am;
    Event on_load;
    std::string clickSfx;

    void playSfx(const std::string& s);
    // Starts a track only while none plays, so a scene can name the music it would like without
    // cutting the track that carries over from the scene before.
    void playMusic(const std::string& s);

    void onStart() override;
    void onAnyButtonClick(const Button& button) override;
};

} // namespace toad
