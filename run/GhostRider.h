#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace toad {

class ReplayPlayer;
class RunReplays;

// A race against the route's best run, asked for on the map. When the run scene starts with one
// asked for, the run begins at once on the best run's dunes (the random generator where it stood
// when that run began), and the best run plays again beside it in an engine of its own: its toad
// drawn as a translucent ghost, its score on the HUD beside the player's. Sits on the toad.
class GhostRider : public Component {
  public:
    ObjectRef look;       // the toad's look, copied for the ghost
    ObjectRef playButton; // pressed for the player: a race starts at once
    ObjectRef scoreLabel; // the ghost's score, shown while it races

    GhostRider();
    ~GhostRider() override;

    void onStart() override;
    void onLateFrame() override;

  private:
    void startGhost();
    void followGhost();
    void showGhostScore(int score);

    std::unique_ptr<ReplayPlayer> m_ghost;
    Ref<Object> m_ghostLook;
    double m_raceSeconds = 0;
    int m_shownScore = -1;
    bool m_startPending = false;
};

} // namespace toad
