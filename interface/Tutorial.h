#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// A hint screen shown once per install: the first tryShow puts it up and pauses the game, its
// close control hides it and resumes. The int stored under `bool_name` is 1 once it has been
// shown. The hint is drawn by `surface`, an object below the tutorial that is shown and hidden,
// so the tutorial itself stays findable by its tag while hidden.
class Tutorial : public Component {
  public:
    std::string bool_name;
    ObjectRef surface;

    void tryShow();
    void show();
    void hide();
    void PauseGame();
    void ResumeGame();

    // A screen left while its hint is up (a scripted tap behind it) does not hand the pause on to
    // the next screen.
    void onRemove() override;

  private:
    void setSurfaceShown(bool shown) const;
    bool m_up = false;
};

} // namespace toad
