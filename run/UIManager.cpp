/*
 * Keeps the screen in step with the run: some parts are refreshed every frame from the toad
 * (gauge, lives counter), others change only when an operation is called (hearts, banner,
 * screens). The heart row rests on two numbers, `acitveHeart` for the last remaining life and
 * `maxHp` for the slots in use, which `ShowHp` turns into visible slots. `ShowHp` also restarts
 * the countdown that `onFrame` runs down before it hides the row. The route line is written at
 * start and again only when the language changes.
 */
#include "run/UIManager.h"

#include "interface/DeliveryTexts.h"
#include "interface/IfPresent.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Label.h"
#include "run/ZhabaController.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(UIManager) {
    t.field("ZH", &UIManager::ZH);
    t.field("deathUI", &UIManager::deathUI);
    t.field("camIdle", &UIManager::camIdle);
    t.field("camCharacterSelection", &UIManager::camCharacterSelection);
    t.field("route_text", &UIManager::route_text);
    t.field("hearts", &UIManager::hearts);
    t.field("acitveHeart", &UIManager::acitveHeart);
    t.field("lastHpActive", &UIManager::lastHpActive);
    t.field("redText", &UIManager::redText);
    t.field("speedVis", &UIManager::speedVis);
    t.field("livesText", &UIManager::livesText);
    t.op("ToGame", &UIManager::ToGame);
    t.op("ToCharacterSelect", &UIManager::ToCharacterSelect);
    t.op("FromCharacterSelect", &UIManager::FromCharacterSelect);
    t.op("ToDeath", &UIManager::ToDeath);
    t.op("SetupHearts", &UIManager::SetupHearts);
    t.op("ShowHp", &UIManager::ShowHp);
    t.op("HideHp", &UIManager::HideHp);
    t.op("RemoveHeart", &UIManager::RemoveHeart);
    t.op("AddLiveAnim", &UIManager::AddLiveAnim);
    t.op("SetRedText", &UIManager::SetRedText);
    t.op("HedeRedText", &UIManager::HedeRedText);
}

namespace {

constexpr const char* kHeartGainedClip = "HpAdd";
constexpr Phrase kRoute{"Your current route: ", "Ваш маршрут: "};
constexpr Phrase kMetres{" m.)", " м.)"};

} // namespace

void UIManager::onStart() {
    Settings& s = settings();
    // The stored journey values are initialised before `showRoute`, which reads all three.
    keys::currentCity.initialise(s, std::string(WorldCities::kFirstCurrent));
    keys::targetCity.initialise(s, std::string(WorldCities::kFirstTarget));
    keys::distanceToTargetCity.initialise(s, 142);
    showRoute();
}

// Written again when the menu's language buttons switch the language.
void UIManager::showRoute() {
    const Settings& s = settings();
    // Noted even when there is no label, so that `onFrame` does not call this again every frame.
    m_routeLanguage = keys::language.get(s);
    if (route_text) {
        route_text->setText(kRoute.in(s) + DeliveryTexts::world(s, WorldCities::current(s, log())) + " -> " +
                            DeliveryTexts::world(s, WorldCities::target(s, log())) + " (" +
                            std::to_string(keys::distanceToTargetCity.get(s)) + kMetres.in(s));
    }
}

void UIManager::onFrame() {
    if (keys::language.get(settings()) != m_routeLanguage) {
        showRoute();
    }
    // Keeps falling below zero, so the row is hidden again on every frame until `ShowHp` sets the
    // time anew.
    lastHpActive -= time().deltaTime;
    if (lastHpActive < 0) {
        HideHp();
    }
    // Off the ground the gauge holds the last value it showed.
    if (ZH && ZH->clipMode) {
        easeSpeedGauge();
    }
    showLivesLeft();
}

void UIManager::showLivesLeft() const {
    if (livesText && ZH) {
        // The current life and the extra ones; after the last one none.
        livesText->setText(std::to_string(std::max(0, ZH->hpLeft + 1)));
    }
}

void UIManager::easeSpeedGauge() {
    const float span = ZH->maxSpeed - ZH->minSpeed;
    if (!speedVis || span == 0) {
        return; // no speed range to show a place in
    }
    // The speed's place in the range. With a minimum of 10, a maximum of 30 and a speed of 25 it
    // is 0.75.
    const float target = (ZH->actualCurSpeed - ZH->minSpeed) / span;
    // At 60 frames a second the needle covers a sixth of the remaining gap each frame; a frame of
    // 0.1 seconds or longer takes it straight to the target.
    const float factor = clamp01(std::min(1.0f, time().deltaTime * 10));
    speedVis->setValue(speedVis->value + (target - speedVis->value) * factor);
}

void UIManager::ToGame() {
    if (auto* transition = object().getComponent<Animator>()) {
        transition->playDefault();
    }
    IfPresent::setActive(deathUI, false);
}

void UIManager::ToCharacterSelect() {
    IfPresent::setActive(camIdle, false);
    IfPresent::setActive(camCharacterSelection, true);
}

void UIManager::FromCharacterSelect() {
    IfPresent::setActive(camIdle, true);
    IfPresent::setActive(camCharacterSelection, false);
}

void UIManager::ToDeath() {
    IfPresent::setActive(deathUI, true);
}

// Three hearts give `acitveHeart` 2 and `maxHp` 3, so slots 0 to 2 show. Both must be set before
// `ShowHp` reads them.
void UIManager::SetupHearts(int maxHearts) {
    acitveHeart = maxHearts - 1;
    maxHp = maxHearts;
    ShowHp();
}

void UIManager::ShowHp() {
    lastHpActive = hpVisibleTime;
    // The heart just lost (acitveHeart + 1) stays up while its clip plays.
    for (int i = 0; i < kHeartSlots; ++i) {
        // With `maxHp` 3 and `acitveHeart` 1 after a loss, slots 0 to 2 stay up, slot 2 being the
        // lost one. The next loss brings `acitveHeart` to 0 and slot 2 goes dark. The second
        // condition keeps a full row from showing a slot beyond those in use.
        setHeartActive(i, i <= acitveHeart + 1 && i < maxHp);
    }
}

void UIManager::HideHp() {
    for (int i = 0; i < kHeartSlots; ++i) {
        setHeartActive(i, false);
    }
}

void UIManager::RemoveHeart() {
    // The clip is played before the index moves down, so it lands on the heart being lost. At -1
    // no life remains: the index stays there and the row is merely shown again.
    if (acitveHeart >= 0) {
        playHeartClip(acitveHeart, {});
        --acitveHeart;
    }
    ShowHp();
}

void UIManager::AddLiveAnim() {
    // The row has kHeartSlots slots; a life gained with all of them in use replays the last one.
    maxHp = std::min(maxHp + 1, kHeartSlots);
    // Index and count are capped separately: a full row stays at `maxHp` 15 and `acitveHeart` 14.
    // Showing the row and restarting its countdown is left to `ShowHp`.
    acitveHeart = std::min(acitveHeart + 1, kHeartSlots - 1);
    playHeartClip(acitveHeart, kHeartGainedClip);
}

// The banner stays up until `HedeRedText`; a second call before that replaces the text.
void UIManager::SetRedText(std::string s) {
    if (redText) {
        redText->object().setActive(true);
        redText->setText(std::move(s));
    }
}

void UIManager::HedeRedText() {
    if (redText) {
        redText->object().setActive(false);
    }
}

void UIManager::setHeartActive(int index, bool active) const {
    // The loops above run over all `kHeartSlots`, so a scene with fewer hearts is tolerated here.
    // Callers pass indices from 0 up.
    if (index < static_cast<int>(hearts.size())) {
        IfPresent::setActive(hearts[static_cast<std::size_t>(index)], active);
    }
}

void UIManager::playHeartClip(int index, const std::string& clip) const {
    if (index < 0 || index >= static_cast<int>(hearts.size()) || !hearts[static_cast<std::size_t>(index)]) {
        return;
    }
    if (auto* animator = hearts[static_cast<std::size_t>(index)]->getComponent<Animator>()) {
        animator->play(clip);
    }
}

} // namespace toad
