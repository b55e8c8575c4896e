#include "run/GhostRider.h"

#include "interface/Phrase.h"
#include "platform/app/ReplayPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Shape.h"
#include "platform/replay/ReplayStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "run/RunReplays.h"
#include "run/Score.h"
#include "state/SettingsKeys.h"

#include <sstream>
#include <utility>

namespace toad {

namespace {

constexpr float kGhostAlpha = 0.4f;
constexpr Phrase kGhostScore{"Best run: ", "Лучший заезд: "};

// "SEED DRAWS" as the map stores it; nothing when no race was asked for.
std::optional<Random::State> raceStart(const std::string& stored) {
    std::istringstream words(stored);
    Random::State state;
    if (!(words >> state.seed >> state.draws)) {
        return std::nullopt;
    }
    return state;
}

// The shown child of `look`: the toad it wears.
Object* shownChild(const Object& look) {
    for (Object* child : look.children()) {
        if (child->activeSelf()) {
            return child;
        }
    }
    return nullptr;
}

void makeSeeThrough(Object& object) {
    for (Shape* shape : object.getComponents<Shape>()) {
        shape->color.a *= kGhostAlpha;
    }
    for (Object* child : object.children()) {
        makeSeeThrough(*child);
    }
}

} // namespace

TOAD_COMPONENT(GhostRider) {
    t.field("look", &GhostRider::look);
    t.field("playButton", &GhostRider::playButton);
    t.field("scoreLabel", &GhostRider::scoreLabel);
}

GhostRider::GhostRider() = default;
GhostRider::~GhostRider() = default;

void GhostRider::onStart() {
    const std::optional<Random::State> start = raceStart(keys::ghostRace.get(settings()));
    keys::ghostRace.set(settings(), "");
    keys::racingGhost.set(settings(), start ? 1 : 0);
    if (!start) {
        return;
    }
    if (RunReplays* replays = object().getComponent<RunReplays>()) {
        replays->raceFrom(*start);
    }
    // A replay of the race plays without a ghost: the ghost has no part in the ride.
    if (engine().recorder().enabled()) {
        startGhost();
    }
    m_startPending = true;
}

void GhostRider::startGhost() {
    const std::string route = keys::currentCity.get(settings()) + "-" + keys::targetCity.get(settings());
    std::optional<Replay> best = ReplayStore::load(dataFolder(), log(), ReplayStore::bestRunFile(route));
    if (!best) {
        return;
    }
    std::string error;
    std::unique_ptr<ReplayPlayer> ghost = ReplayPlayer::startedAtRun(std::move(*best), engine(), error);
    if (!ghost) {
        log().warning("Race: the best run of " + route + " cannot ride along: " + error);
        return;
    }
    const Object* ghostLook = look ? ghost->engine().scene().findById(look->id()) : nullptr;
    const Object* ghostToad = ghostLook ? shownChild(*ghostLook) : nullptr;
    const int index = ghostToad ? ghostToad->siblingIndex() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= look->children().size()) {
        return;
    }
    // The ghost wears the best run's toad and hat, drawn see-through.
    Object& copy = scene().instantiate(*look->children()[static_cast<std::size_t>(index)]);
    copy.setActive(true);
    for (std::size_t i = 0; i < copy.children().size() && i < ghostToad->children().size(); ++i) {
        copy.children()[i]->setActive(ghostToad->children()[i]->activeSelf());
    }
    makeSeeThrough(copy);
    m_ghostLook.reset(&copy);
    m_ghost = std::move(ghost);
    m_raceSeconds = m_ghost->secondsPlayed();
    if (scoreLabel) {
        scoreLabel->setActive(true);
    }
    followGhost();
}

// The race starts once every part of the scene has started: the play control is pressed for the
// player, and from then on the ghost keeps the pace.
void GhostRider::onLateFrame() {
    if (std::exchange(m_startPending, false)) {
        if (Button* play = playButton ? playButton->getComponent<Button>() : nullptr) {
            play->tap();
        }
        return;
    }
    if (!m_ghost) {
        return;
    }
    // The ghost keeps the pace of the race: it plays as many of its frames as the race's time has
    // covered.
    m_raceSeconds += time().unscaledDeltaTime;
    while (m_ghost->secondsPlayed() < m_raceSeconds && m_ghost->step()) {
    }
    followGhost();
}

void GhostRider::followGhost() {
    Scene& ghostScene = m_ghost->engine().scene();
    const Object* ghostLook = look ? ghostScene.findById(look->id()) : nullptr;
    const Object* ghostToad = ghostLook ? shownChild(*ghostLook) : nullptr;
    if (!m_ghostLook) {
        return;
    }
    // The best run ended (it arrived, or its last life went): its ghost goes with it.
    m_ghostLook->setActive(ghostToad != nullptr && ghostToad->activeInHierarchy());
    if (ghostToad == nullptr) {
        return;
    }
    m_ghostLook->setPosition(ghostToad->position());
    m_ghostLook->setRotation(ghostToad->rotation());
    m_ghostLook->setLocalScale(ghostToad->lossyScale());
    const Object* ghostPlayer = ghostScene.findWithTag("Player");
    const Score* score = ghostPlayer ? ghostPlayer->getComponent<Score>() : nullptr;
    // The ghost's score reads as the player's beside it: distance and tricks.
    showGhostScore(score ? score->finalScore : 0);
}

void GhostRider::showGhostScore(int score) {
    Label* label = scoreLabel ? scoreLabel->getComponent<Label>() : nullptr;
    if (label == nullptr || score == m_shownScore) {
        return;
    }
    m_shownScore = score;
    label->setText(std::string(kGhostScore.in(settings())) + std::to_string(score));
}

} // namespace toad
