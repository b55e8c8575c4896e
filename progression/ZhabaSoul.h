#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

// Shows the figure of one toad of the roster with its hat: the riding toad's look, driven by the
// toad selector, and the figure on the menu, which with `auto_start` follows the stored choice on
// its own.
class ZhabaSoul : public Component {
  public:
    int selected_toad = 0;
    std::vector<ObjectRef> souls; // one figure per toad, each carrying a Soul
    bool auto_start = false;

    // Shows figure `id` only.
    void selectToad(int id);
    // Shows hat `id` only on the figure shown; -1: none.
    void selectHat(int id);

    void onStart() override;
    void onFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    int storedToad() const;
    int storedHat() const;
    void showStored();

    int m_shownHat = -1;
};

} // namespace toad
