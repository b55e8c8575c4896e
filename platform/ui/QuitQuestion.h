#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace toad {

// The question a player meets on pressing Escape (or a controller's east button) where there is
// no screen to go back to: `panel`, the scene's own question with its answers, is shown by Ask;
// its answers call Quit or Cancel. The scene says the words; the answer that stays should be
// the back control, so a second Escape closes the question.
class QuitQuestion : public Component {
  public:
    ObjectRef panel;
    // The screen the question belongs to (the menu): Escape asks it only while that shows.
    ObjectRef askedWhile;

    // The question in the scene that Escape opens now, if any.
    static QuitQuestion* of(const Scene& scene);

    void Ask();
    void Cancel();
    void Quit();
};

} // namespace toad
