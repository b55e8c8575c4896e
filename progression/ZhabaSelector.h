#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Button;
class ToadUnlockHandler;
class ZhabaController;
class ZhabaSoul;

// The roster on the selection screen, on the object tagged "ZhSelect": which toad is viewed and
// which is selected, locking and unlocking, the toads' and hats' bonuses, and the set-up that
// restores the stored choice when the run scene starts.
class ZhabaSelector : public Component {
  public:
    // Toad 2 is the Wednesday toad.
    static constexpr int kWednesdayToad = 2;

    ObjectRef mainCam;
    int viewN = 0;
    int selectedN = 0;
    int selectedHat = -1;
    std::vector<int> isLock; // per toad; 1 keeps it locked at set-up whatever the save says
    Ref<ZhabaSoul> zsoul;
    std::vector<ObjectRef> hatDA; // hat pictures of the selection screen, index = hat number
    ObjectRef hatNET;             // shown while no hat is worn
    std::vector<Ref<ToadUnlockHandler>> toads;
    // The controls that act on the viewed toad: select works only on an unlocked one, and the
    // `lockedOnly` objects (the unlock control over select) show while it is locked and for sale.
    Ref<Button> selectControl;
    std::vector<ObjectRef> lockedOnly;

    void ViewTop();
    void ViewLeft();
    void ViewRight();
    void ViewInt(int j);
    // Selects toad `j`, unless the cargo carried is heavier than it can take (toad 0 takes any).
    void SelectToad(int j);
    void LockToad(int j);
    void UnlockToad(int j);
    // Chooses hat `j` (-1: none) and selects the selected toad again with it.
    void SetHat(int j);
    void SetHatBonus();
    // The viewed toad's controls.
    void UnlockViewed();
    void UpgradeViewed();
    void SelectViewed();

    bool isLocked(int j) const;
    // The Wednesday toad is never sold: it comes with the day.
    bool isForSale(int j) const { return j != kWednesdayToad; }
    bool setUpFinished() const { return fin_setup; }

    void onStart() override;
    void onFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    ToadUnlockHandler* toad(int j) const;
    int hatCount() const { return static_cast<int>(hatDA.size()); }
    int restoredToad(int a) const;
    int restoredHat(int b) const;
    void restoreLocks();
    void resetBonuses() const;
    void applyToadBonus(int j) const;
    void applyHatBonus() const;
    void showSelectionStatus(int j) const;
    void refuseTooHeavy() const;
    void showViewedControls() const;

    Ref<ZhabaController> zh;
    bool fin_setup = false;
    std::vector<bool> m_locked;
};

} // namespace toad
