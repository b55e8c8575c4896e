/*
 * Steps a boss encounter by changing the toad's controller, the dune generator, the banner and the
 * music. EnterBoss schedules MoveZhaba; a start method then releases the fixed velocity and plays
 * the boss track, and the matching end method pays the reward and schedules EndEndFight, which
 * clears the banner and brings the dunes track back. ZH, TG and UM are checked before use, so a
 * missing one drops only its own part of a step.
 */
#include "encounters/Boss.h"

#include "encounters/Pepe.h"
#include "interface/AudioManager.h"
#include "interface/DisplayLanguage.h"
#include "interface/TextLocalization.h"
#include "platform/animation/Animator.h"
#include "run/TileGenerator.h"
#include "run/UIManager.h"
#include "run/ZhabaController.h"
#include "state/CoinCollector.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(Boss) {
    t.field("boss_name", &Boss::boss_name);
    t.field("boss_name_RU", &Boss::boss_name_RU);
    t.field("ZH", &Boss::ZH);
    t.field("TG", &Boss::TG);
    t.field("UM", &Boss::UM);
    t.field("reward", &Boss::reward);

    t.op("EnterBoss", &Boss::EnterBoss);
    t.op("MoveZhaba", &Boss::MoveZhaba);
    t.op("StartBoxFight", &Boss::StartBoxFight);
    t.op("StartPepeFight", &Boss::StartPepeFight);
    t.op("EndBoxFight", &Boss::EndBoxFight);
    t.op("EndPepeFight", &Boss::EndPepeFight);
    t.op("EndEndFight", &Boss::EndEndFight);
}

void Boss::EnterBoss() {
    // The boss stays where it stands when its dune tile goes.
    object().setParent(nullptr, true);
    if (auto* animator = object().getComponent<Animator>()) {
        animator->playDefault();
    }
    if (ZH) {
        ZH->doConstVelosity = true;
        // Zero with the flag on holds the toad still until MoveZhaba raises the speed,
        // kApproachStop seconds later.
        ZH->constVelosity = 0;
    }
    if (const int biom = biomOfBoss(); TG && biom != TileGenerator::kNoBiom) {
        TG->ChangeBiom(biom);
    }
    if (ZH) {
        ZH->isGod = true;
    }
    invoke("MoveZhaba", kApproachStop);
}

// The match is exact, punctuation included: "Pepe the frog" without its full stop gives kNoBiom,
// and EnterBoss then leaves the dunes unchanged.
int Boss::biomOfBoss() const {
    if (boss_name == kBoxName) {
        return kBoxBiom;
    }
    if (boss_name == kPepeName) {
        return kPepeBiom;
    }
    return TileGenerator::kNoBiom;
}

void Boss::MoveZhaba() {
    if (ZH) {
        ZH->doConstVelosity = true;
        ZH->constVelosity = kCarrySpeed;
    }
    showBanner(boss_name, boss_name_RU);
}

void Boss::StartBoxFight() {
    if (ZH) {
        // Ends the protection given in EnterBoss; the next line ends the carrying begun in
        // MoveZhaba.
        ZH->isGod = false;
        ZH->doConstVelosity = false;
        ZH->doConstMaxSpeed = true;
        ZH->constMaxSpeed = kBoxTopSpeed;
    }
    if (UM) {
        UM->HedeRedText();
    }
    AudioManager::playTrack("boss");
}

void Boss::StartPepeFight() {
    if (ZH) {
        ZH->isGod = false;
        ZH->doConstVelosity = false;
    }
    if (UM) {
        UM->HedeRedText();
    }
    if (auto* pepe = object().getComponent<Pepe>()) {
        pepe->StartFight();
    }
    AudioManager::playTrack("boss");
}

void Boss::EndBoxFight() {
    showBanner(kWinText, kWinTextRU);
    if (ZH) {
        // Lifts the limit set by StartBoxFight. The Pepe fight sets none, so its end has nothing
        // to lift.
        ZH->doConstMaxSpeed = false;
    }
    payAndCelebrate();
    keys::stampBox.set(settings(), 1);
}

void Boss::EndPepeFight() {
    showBanner(kWinText, kWinTextRU);
    if (auto* pepe = object().getComponent<Pepe>()) {
        pepe->EndFight();
    }
    payAndCelebrate();
    keys::stampPepe.set(settings(), 1);
}

void Boss::payAndCelebrate() {
    // The wallet is looked up on the toad's own object. Without it no coins are paid, but the
    // sound and the delayed EndEndFight still follow.
    if (auto* wallet = ZH ? ZH->object().getComponent<CoinCollector>() : nullptr) {
        wallet->AddCoins(reward);
    }
    AudioManager::playEffect("boss_win");
    invoke("EndEndFight", kWinBanner);
}

void Boss::EndEndFight() {
    if (UM) {
        UM->HedeRedText();
    }
    AudioManager::playTrack("dunes");
}

void Boss::showBanner(const std::string& english, const std::string& russian) const {
    if (UM) {
        UM->SetRedText(DisplayLanguage::isRussian(settings()) && !russian.empty() ? russian : english);
    }
}

} // namespace toad
