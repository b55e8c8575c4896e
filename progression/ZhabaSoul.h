#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

// Shows the figure of one toad of the roster with its hat: the riding toad's look, and the
// figure on the menu. Driven by the toad selector, or with `auto_start` on its own from the
// stored choice.
class ZhabaSoul : public Component {
  public:
    int selected_toad = 0;
    std::vector<ObjectRef> souls; // one figure per toad, each carrying a Soul
    bool auto_start = false;

    // Shows figure `id` only.
    void selectToad(int id);
    // Shows hat `id` only on the figure shown; -1: none.
    void selectHat(int id);
    // Shows the stored toad and hat: what `auto_start` does when the object starts, and what a
    // screen that changed the choice calls to bring this figure up to date.
    void ShowStored();

    void onStart() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;
};

} // namespace toad
