/*
 * Keeps the run's score up to date and shows each award twice, as a table row and as a flying
 * number. Every frame ages the table, measures the distance from `startPos`, adds the trick points
 * to get `finalScore` and then writes the texts. AddScore changes only `score`, so the sum follows
 * on the next frame. The stored bests are read at the start step and written back by
 * RefreshHighScore, which therefore has to run after it.
 */
#include "run/Score.h"

#include "interface/AudioManager.h"
#include "interface/Phrase.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

#include <array>

namespace toad {

TOAD_COMPONENT(Score) {
    t.field("target", &Score::target);
    t.field("finalScore", &Score::finalScore);
    t.field("score", &Score::score);
    t.field("highScore", &Score::highScore);
    t.field("highDist", &Score::highDist);
    t.field("distance", &Score::distance);
    t.field("distanceFactor", &Score::distanceFactor);
    t.field("startPos", &Score::startPos);
    t.field("scoreText", &Score::scoreText);
    t.field("distanceText", &Score::distanceText);
    t.field("addScoreExample", &Score::addScoreExample);
    t.field("scoreBodyExample", &Score::scoreBodyExample);
    t.field("scoreDed", &Score::scoreDed);
    t.field("aaaa", &Score::aaaa);
    t.field("scoreTimer", &Score::scoreTimer);
    t.field("cleanScoreTime", &Score::cleanScoreTime);
    t.field("target_distance", &Score::target_distance);

    t.op("RefreshHighScore", &Score::RefreshHighScore);
    t.op("ClearTable", &Score::ClearTable);
}

namespace {

// A flying number leaves the toad tilted by up to this many degrees either way...
constexpr float kFlyingTilt = 20;
// ...pushed up and forward in its own tilted frame for one physics step.
constexpr Vec2 kFlyingPush{1500, 1500};

std::string awardText(int i) {
    return "+ " + std::to_string(i);
}

constexpr Phrase kDistance{"distance: ", "дистанция: "};

// The award rows' comments come from the toad in English; a Russian player reads them in Russian.
constexpr std::array<Phrase, 9> kComments{{
    {"jump", "прыжок"},
    {"flip", "сальто"},
    {"double flip", "двойное сальто"},
    {"flip flip flip", "тройное сальто"},
    {"flip flip flip flip", "четыре сальто"},
    {"5 flips", "5 сальто"},
    {"6 flips", "6 сальто"},
    {"7 flips", "7 сальто"},
    {"8 flips", "8 сальто"},
}};

std::string shownComment(const Settings& s, const std::string& comment) {
    for (const Phrase& known : kComments) {
        if (comment == known.en) {
            return known.in(s);
        }
    }
    // A comment not in the table is shown as it was given, in either language.
    return comment;
}

} // namespace

void Score::onStart() {
    // Without a target, `startPos` keeps the value it already has.
    if (target) {
        startPos = target->position();
    }
    highScore = keys::highScore.get(settings());
    highDist = keys::highDist.get(settings());
    target_distance = keys::distanceToTargetCity.get(settings());
}

void Score::onFrame() {
    ageTable();
    const int dist = GetDist();
    distance = static_cast<float>(dist);
    finalScore = dist + score;
    refreshTexts();
}

void Score::ageTable() {
    if (aaaa.empty()) {
        return;
    }
    // The timer counts from the last removal, not from the newest award, and stands still while
    // the table is empty. One row goes each time it passes `cleanScoreTime`, so three rows need
    // three periods to clear.
    if (scoreTimer <= cleanScoreTime) {
        scoreTimer += time().deltaTime;
        return;
    }
    if (aaaa.front()) {
        aaaa.front()->remove();
    }
    aaaa.erase(aaaa.begin());
    // The remaining rows move up to close the gap: those at -20 and -40 go to 0 and -20.
    for (const ObjectRef& row : aaaa) {
        if (row) {
            const Vec3 p = row->localPosition();
            row->setLocalPosition({0, p.y + kRowSpacing, p.z});
        }
    }
    scoreTimer = 0;
}

void Score::refreshTexts() {
    if (scoreText) {
        scoreText->setText(std::to_string(finalScore));
    }
    if (distanceText) {
        distanceText->setText(kDistance.in(settings()) + std::to_string(roundHalfEven(distance)) + " / " +
                              std::to_string(target_distance));
    }
}

void Score::AddScore(int i, const std::string& comment) {
    // The test is on the English comment, before any translation, so callers have to pass the
    // English word. Every other comment, the empty one included, plays the sound.
    if (comment != "jump") {
        AudioManager::playEffect("flip");
    }
    score += i;
    addRow(i, comment);
    launchFlyingNumber(i);
}

void Score::addRow(int i, const std::string& comment) {
    if (!addScoreExample) {
        return;
    }
    // The new row goes one spacing below the last, so after a row at -20 it stands at -40. An
    // empty table, or a last row whose object is gone, starts again at 0.
    const float y = !aaaa.empty() && aaaa.back() ? aaaa.back()->localPosition().y - kRowSpacing : 0.0f;
    Object& row = scene().instantiate(*addScoreExample, scoreDed.get());
    row.setActive(true);
    if (Label* label = row.getComponentInChildren<Label>(true)) {
        label->setText(comment.empty() ? awardText(i)
                                       : awardText(i) + " (" + shownComment(settings(), comment) + ")");
    }
    row.setLocalScale({1, 1, 1});
    row.setLocalPosition({0, y, 0});
    aaaa.emplace_back(&row);
}

void Score::launchFlyingNumber(int i) {
    if (!scoreBodyExample) {
        return;
    }
    // Maps the random value onto the tilt range: 0 gives -20 degrees, 0.5 gives 0 and 0.75 gives
    // 10.
    const float tilt = random().value() * 2 * kFlyingTilt - kFlyingTilt;
    // Placed and turned before it comes alive, so that its body starts there and the push
    // follows the tilt.
    Object& number = scene().instantiate(*scoreBodyExample, object().position(), Quat::fromAngle(tilt));
    number.setActive(true);
    if (WorldText* text = number.getComponentInChildren<WorldText>(true)) {
        text->setText(awardText(i));
    }
    if (auto* rb = number.getComponent<RigidBody2D>()) {
        // The body is made dynamic before the push, so that the force acts on a body that forces
        // can move.
        rb->setBodyType(BodyType::Dynamic);
        rb->addRelativeForce(kFlyingPush);
    }
}

int Score::GetDist(const Object* t) const {
    if (t == nullptr) {
        t = target.get();
    }
    return t != nullptr ? GetDist(t->position()) : 0;
}

int Score::GetDist(Vec3 t) const {
    // This is the straight-line length, so height counts and so does riding backwards: 30 across
    // and 40 up is 50, or 25 with a factor of 0.5. Halves round to the even number, 12.5 to 12 and
    // 13.5 to 14.
    return roundHalfEven(static_cast<double>((t - startPos).length()) * distanceFactor);
}

void Score::RefreshHighScore() {
    // `finalScore` is the value the last frame left, while the distance below is measured afresh.
    // Each best is stored only when beaten, so a tie writes nothing.
    if (highScore < finalScore) {
        highScore = finalScore;
        keys::highScore.set(settings(), highScore);
    }
    const int dist = GetDist();
    if (highDist < dist) {
        highDist = dist;
        keys::highDist.set(settings(), highDist);
    }
}

void Score::ClearTable() {
    // The row objects are removed first, since clearing the list drops the references needed to
    // reach them. `scoreTimer` is left as it is, so the next row may go sooner than a full period.
    for (const ObjectRef& row : aaaa) {
        if (row) {
            row->remove();
        }
    }
    aaaa.clear();
}

} // namespace toad
