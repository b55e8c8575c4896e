#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class Gauge;
class Label;
class ZhabaController;

// The run scene's heads-up display and screen switcher: the route line, the row of life hearts
// (shown for a few seconds after every change of lives), the red banner of the boss fights, the
// speed gauge, the two menu camera rigs and the death screen.
//
// Its own object carries an Animator whose default clip is the transition into the game screen.
// Every heart carries an Animator whose default clip plays a heart lost and whose clip "HpAdd"
// plays a heart gained.
//
// The run scene wires the toad's events to it: onPlay hides the death screen (SetActive false on
// it), onDeath records the best values (Score.RefreshHighScore), shows it (ToDeath) and reports
// the death (FirebaseLogger.Death).
class UIManager : public Component {
  public:
    static constexpr int kHeartSlots = 15;

    Ref<ZhabaController> ZH;
    ObjectRef deathUI;
    ObjectRef camIdle;
    ObjectRef camCharacterSelection;
    Ref<Label> route_text;
    std::vector<ObjectRef> hearts; // at least kHeartSlots, index 0 first
    // The last heart that stands for a remaining life. The toad writes it together with maxHp.
    int acitveHeart = 0;
    float lastHpActive = 0; // seconds before the heart row hides
    Ref<Label> redText;
    Ref<Gauge> speedVis;
    // The small counter beside the score: the lives left, shown all the time, unlike the heart
    // row that hides a few seconds after each change.
    Ref<Label> livesText;
    // Heart slots in use. The toad writes it directly (lives left plus one), then calls ShowHp.
    int maxHp = 0;

    void ToGame();
    void ToCharacterSelect();
    void FromCharacterSelect();
    void ToDeath();
    void SetupHearts(int maxHearts);
    void ShowHp();
    void HideHp();
    void RemoveHeart();
    void AddLiveAnim();
    void SetRedText(std::string s);
    void HedeRedText();

    void onStart() override;
    void onFrame() override;

  private:
    void setHeartActive(int index, bool active) const;
    void playHeartClip(int index, const std::string& clip) const;
    void easeSpeedGauge();
    void showLivesLeft() const;
    void showRoute();

    float hpVisibleTime = 4;
    int m_routeLanguage = -1; // the language the route was last written in
};

} // namespace toad
