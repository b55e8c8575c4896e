#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace toad {

// The map's replay controls: "Watch replay" plays the last run again while there is one, and "Race
// your best" rides the chosen route against its best run while the route has one (the target can
// change on the map, and the control follows it).
class ReplayChoices : public Component {
  public:
    ObjectRef watchButton;
    ObjectRef raceButton;

    void WatchLast();
    void RaceBest();

    void onStart() override;
    void onFrame() override;

  private:
    std::string route() const;
    void showChoices();
    bool playable(std::string_view file) const;

    std::string m_shownRoute;
};

} // namespace toad
