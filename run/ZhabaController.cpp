// Index: the frame step (input, riding, flight, wind); operations the scene data binds; the late
// step (camera and HUD); the run's lifecycle (start, hits, death, the best run); helpers.

#include "run/ZhabaController.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "run/DeathUi.h"
#include "run/FirebaseLogger.h"
#include "run/Score.h"
#include "run/ToadExperience.h"
#include "run/UIManager.h"
#include "state/SettingsKeys.h"

#include <array>
#include <cmath>

namespace toad {

TOAD_COMPONENT(ZhabaController) {
    t.field("isGod", &ZhabaController::isGod);
    t.field("isPlaying", &ZhabaController::isPlaying);
    t.field("stopPlay", &ZhabaController::stopPlay);
    t.field("clipMode", &ZhabaController::clipMode);
    t.field("ground", &ZhabaController::ground);
    t.field("mountains", &ZhabaController::mountains);
    t.field("floor", &ZhabaController::floor);
    t.field("onPlay", &ZhabaController::onPlay);
    t.field("onDeath", &ZhabaController::onDeath);
    t.field("on_hit", &ZhabaController::on_hit);
    t.field("actualCurSpeed", &ZhabaController::actualCurSpeed);
    t.field("deathAngle", &ZhabaController::deathAngle);
    t.field("flipTmp", &ZhabaController::flipTmp);
    t.field("lastFFlipTmp", &ZhabaController::lastFFlipTmp);
    t.field("scoreAddFactor", &ZhabaController::scoreAddFactor);
    t.field("tmpScore", &ZhabaController::tmpScore);
    t.field("dubJ", &ZhabaController::dubJ);
    t.field("secondLifes", &ZhabaController::secondLifes);
    t.field("doConstVelosity", &ZhabaController::doConstVelosity);
    t.field("constVelosity", &ZhabaController::constVelosity);
    t.field("doConstMaxSpeed", &ZhabaController::doConstMaxSpeed);
    t.field("constMaxSpeed", &ZhabaController::constMaxSpeed);
    t.field("canDoubleJump", &ZhabaController::canDoubleJump);
    t.field("canInfJump", &ZhabaController::canInfJump);
    t.field("canFall", &ZhabaController::canFall);
    t.field("hpLeft", &ZhabaController::hpLeft);
    t.field("hpMaxHat", &ZhabaController::hpMaxHat);
    t.field("hpMaxToad", &ZhabaController::hpMaxToad);
    t.field("hpMax", &ZhabaController::hpMax);
    t.field("ignoreHead", &ZhabaController::ignoreHead);
    t.field("heartSpawnChance", &ZhabaController::heartSpawnChance);
    t.field("megaCoinSpawnChance", &ZhabaController::megaCoinSpawnChance);
    t.field("rotMod", &ZhabaController::rotMod);
    t.field("minSpeed", &ZhabaController::minSpeed);
    t.field("curSpeed", &ZhabaController::curSpeed);
    t.field("maxSpeed", &ZhabaController::maxSpeed);
    t.field("startMaxSpeed", &ZhabaController::startMaxSpeed);
    t.field("maxXSpeed", &ZhabaController::maxXSpeed);
    t.field("maxXSpeedDist", &ZhabaController::maxXSpeedDist);
    t.field("speedUp", &ZhabaController::speedUp);
    t.field("jumpTime", &ZhabaController::jumpTime);
    t.field("maxjumpTime", &ZhabaController::maxjumpTime);
    t.field("jumpHieght", &ZhabaController::jumpHieght);
    t.field("rotationSpeed", &ZhabaController::rotationSpeed);
    t.field("rotationSpeedAuto", &ZhabaController::rotationSpeedAuto);
    t.field("doCustomRotDir", &ZhabaController::doCustomRotDir);
    t.field("customRotDir", &ZhabaController::customRotDir);
    t.field("angleSmooth", &ZhabaController::angleSmooth);
    t.field("posSmooth", &ZhabaController::posSmooth);
    t.field("camSmooth", &ZhabaController::camSmooth);
    t.field("body", &ZhabaController::body);
    t.field("sandParticles", &ZhabaController::sandParticles);
    t.field("sceneCam", &ZhabaController::sceneCam);
    t.field("gameCam", &ZhabaController::gameCam);
    t.field("const_cam_size", &ZhabaController::const_cam_size);
    t.field("camSize", &ZhabaController::camSize);
    t.field("camMult", &ZhabaController::camMult);
    t.field("offsetFactor", &ZhabaController::offsetFactor);
    t.field("DUI", &ZhabaController::DUI);
    t.field("UIM", &ZhabaController::UIM);
    t.field("FL", &ZhabaController::FL);
    t.field("RB", &ZhabaController::RB);
    t.field("tmpVelosity", &ZhabaController::tmpVelosity);
    t.field("hitKnockBack", &ZhabaController::hitKnockBack);
    t.field("lastUpdateFramePos", &ZhabaController::lastUpdateFramePos);
    t.field("lastDeath", &ZhabaController::lastDeath);
    t.field("inputA", &ZhabaController::inputA);
    t.field("playControl", &ZhabaController::playControl);

    // The trailing values repeat the default arguments declared in the header (-1, true, "ded"),
    // so a changed default has to be changed in both places.
    t.op("Jump", &ZhabaController::Jump, -1.0f);
    t.op("Fall", &ZhabaController::Fall);
    t.op("Slow", &ZhabaController::Slow);
    t.op("Fast", &ZhabaController::Fast);
    t.op("InputAOn", &ZhabaController::InputAOn);
    t.op("InputAOff", &ZhabaController::InputAOff);
    t.op("SetToGod", &ZhabaController::SetToGod, true);
    t.op("SetIsPlay", &ZhabaController::SetIsPlay);
    t.op("SetToPlaying", &ZhabaController::SetToPlaying);
    t.op("SetTimeScale", &ZhabaController::SetTimeScale);
    t.op("spop", &ZhabaController::spop);
    t.op("ToGame", &ZhabaController::ToGame);
    t.op("Continue", &ZhabaController::Continue);
    t.op("StartDialog", &ZhabaController::StartDialog);
    t.op("EndDialog", &ZhabaController::EndDialog);
    t.op("Death", &ZhabaController::Death, std::string("ded"));
    t.op("InstantDeath", &ZhabaController::InstantDeath);
    t.op("RestoreLives", &ZhabaController::RestoreLives);
    t.op("AddLife", &ZhabaController::AddLife);
    t.op("ArriveToCity", &ZhabaController::ArriveToCity);
}

namespace {

// A body moving faster than this has broken out of the course.
constexpr float kRunawaySpeed = 1000;
// The riding toad gains speed only while the ground drops faster than this under it.
constexpr float kDescentForSpeedUp = 4;
// The ground probe starts this far above the toad, so that it finds the surface the toad has
// sunk into or is about to climb.
constexpr float kProbeLift = 2;
// Surfaces on this layer throw the riding toad up.
constexpr int kLaunchLayer = 9;
// Vertical part of the velocity `launchUp` gives the body; it replaces the take-off speed that
// `Jump` has just set.
constexpr float kLaunchSpeedUp = 100;
// Bounds `AddLife` only; the sum `RestoreLives` computes is not cut to it.
constexpr int kMostExtraLives = 14;
constexpr int kJumpPoints = 2;
// `Jump` with this height is a normal jump: points, and `jumpHieght` as the take-off speed.
constexpr float kNormalJump = -1;

struct FlipAward {
    float threshold; // degrees of spin since the toad last rode
    int points;
    const char* comment;
};
// Thresholds rise from row to row, and each row pays on its own: one flight that spins to 700
// degrees earns 5 points at 300 and 10 more at 630.
constexpr std::array<FlipAward, 8> kFlipAwards{{
    {300, 5, "flip"},
    {630, 10, "double flip"},
    {960, 20, "flip flip flip"},
    {1260, 30, "flip flip flip flip"},
    {1560, 30, "5 flips"},
    {1860, 30, "6 flips"},
    {2160, 30, "7 flips"},
    {2460, 30, "8 flips"},
}};

// Gives -180 to 180 degrees, counted from the x axis: {0, 1} gives 90.
float degreesOf(Vec2 v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

} // namespace

void ZhabaController::onCreate() {
    RB.reset(object().getComponent<RigidBody2D>());
    FL.reset(object().getComponent<FirebaseLogger>());
    m_collider = object().getComponent<CapsuleCollider2D>();
    m_score.reset(object().getComponent<Score>());
    // Second lives bought in an earlier run are kept in the stored settings.
    if (keys::secondLives.exists(settings())) {
        // The stored count replaces the one the scene data set.
        secondLifes = keys::secondLives.get(settings());
    }
}

// ---- Frame step ------------------------------------------------------------------------------

void ZhabaController::onFrame() {
    // Tested before `isPlaying`, so it runs on stopped frames too. Riding zeroes the body's
    // velocity, so in play this catches a toad in flight.
    if (RB && RB->velocity.length() > kRunawaySpeed) {
        InstantDeath();
    }
    // While stopped, the body is taken out of the simulation and neither `jumpTime` nor
    // `lastDeath` advances. The held button resumes play unless the last life is gone (`stopPlay`)
    // or a dialogue is open.
    if (!isPlaying) {
        if (actionHeld() && !stopPlay && !m_inDialog) {
            playByButton();
        }
        pauseSand();
        if (RB) {
            RB->setSimulated(false);
        }
    } else {
        const float dt = time().deltaTime;
        jumpTime += dt;
        lastDeath += dt;
        // Without its rigid body the toad cannot move; the scene data always gives it one.
        if (RB) {
            RB->setSimulated(true);
            // One mode runs per frame. When `ride` or `fly` flips `clipMode`, the other one takes
            // over on the next frame.
            clipMode ? ride() : fly();
        }
    }
    // Also runs while stopped, so the visible body still catches up and the next riding step
    // measures from a current position.
    followWithBody();
}

// `m_runStarted` is set by `ToGame` alone. Until then the play control is tapped; afterwards, or
// with no play control, play simply resumes.
void ZhabaController::playByButton() {
    if (!m_runStarted && playControl) {
        // A hidden play control (the toad selection is open) cannot be pressed, held or not.
        playControl->tap();
        return;
    }
    Continue();
}

// One riding step: adjust the speed, probe the ground one step ahead, put the toad on the point
// found, tilt it to the slope, then measure the velocity it really had. That measured velocity
// feeds the next frame's speed gain and becomes the take-off velocity when the toad leaves the
// ground.
void ZhabaController::ride() {
    const float dt = time().deltaTime;
    // Cleared on every riding frame, so the spin of the next flight counts from zero.
    flipTmp = 0;
    lastFFlipTmp = 0;
    if (Score* s = score()) {
        s->cleanScoreTime = 0;
    }
    if (sandParticles) {
        sandParticles->play();
    }
    // The position set further down is the whole movement; gravity or leftover velocity on the
    // body would be added to it.
    setBodyType(BodyType::Kinematic);
    RB->setVelocity({0, 0});
    dubJ = false;

    // Uses the velocity measured on the previous frame. Dropping at 13 units per second gives 9
    // here and a gain of 3, which with `speedUp` 0.1 adds 0.3 to the speed per second. A climb
    // gives no gain, but takes no speed away either.
    const float descent = -kDescentForSpeedUp - tmpVelosity.y;
    const float gain = descent > 0 ? std::sqrt(descent) : 0.0f;
    curSpeed += gain * speedUp * dt;
    if (curSpeed < minSpeed) {
        curSpeed = minSpeed;
    }
    if (curSpeed > maxSpeed) {
        curSpeed = maxSpeed;
    }
    // Comes after both limits, so the constant speed may lie below `minSpeed`; `spop` relies on
    // this to stop the toad with 0.
    if (doConstVelosity) {
        curSpeed = constVelosity;
    }

    const std::optional<RaycastHit> hit = probeGround();
    if (!hit) {
        // Off the end of the ground: the toad drops as in flight with the speed it rode at.
        leaveGround();
        return;
    }
    // The rest of the step still runs and sets the toad on the surface; flight begins with the
    // next frame.
    if (hit->layer() == kLaunchLayer) {
        launchUp();
    }
    object().setPosition({hit->point.x, hit->point.y, 0});
    // Flat ground has its normal at 90 degrees, which gives 0; a slope falling 30 degrees has it
    // at 60, which gives -30.
    const float surfaceAngle = degreesOf(hit->normal) - 90;
    object().setRotation(Quat::nlerp(object().rotation(), Quat::fromAngle(surfaceAngle), angleSmooth * dt));

    // The jump takes its horizontal speed from the previous frame's measurement. `Jump` passes
    // `tmpVelosity` to the body at once, so the new measurement below no longer changes this jump.
    if (input().pressedThisFrame(Input::space())) {
        Jump(kNormalJump);
    }
    // A paused frame moves nothing and measures nothing.
    if (dt > 0) {
        tmpVelosity = (object().position() - lastUpdateFramePos).xy() / dt;
    }
}

// The forward offset is what moves the riding toad: at speed 30 and a frame of 0.02 seconds the
// ray starts 0.6 units ahead, and `ride` places the toad where it hits. The ray follows the toad's
// own tilt. Ground is recognised by its tag here, not by the `ground` mask that flight uses.
std::optional<RaycastHit> ZhabaController::probeGround() const {
    const Object& toad = object();
    const Vec3 up = toad.up();
    const Vec3 forward = toad.rotation().normalized().rotate({1, 0, 0});
    const Vec3 origin = toad.position() + up * kProbeLift + forward * (curSpeed * time().deltaTime);
    for (const RaycastHit& hit : physics().raycastAll(origin.xy(), (-up).xy())) {
        if (hit.object != nullptr && hit.object->compareTag("Ground")) {
            return hit;
        }
    }
    return std::nullopt;
}

// Unlike `Jump`, this pays no points and leaves `jumpTime` running, so the toad may land again at
// once if its last jump is older than `maxjumpTime`.
void ZhabaController::leaveGround() {
    clipMode = false;
    // The coming landing rewards nothing: the points of the last jump have already been paid.
    if (Score* s = score()) {
        tmpScore = s->score;
    }
    setBodyType(BodyType::Dynamic);
    RB->setVelocity(tmpVelosity);
}

// One flight step. Contacts come first, and touching ground or mountains ends the step, so the
// toad spins or turns only while clear of both.
void ZhabaController::fly() {
    // At constant speed the toad is put back to riding, provided `canFall` allows it.
    if (doConstVelosity) {
        Fall();
    }
    if (Score* s = score()) {
        s->cleanScoreTime = Score::kKeepRowsInFlight;
    }
    pauseSand();
    setBodyType(BodyType::Dynamic);

    // Just after take-off the collider can still touch the surface it left. Without this wait the
    // toad would land in the moment it jumps.
    const bool graceOver = jumpTime > maxjumpTime;
    // The floor takes only a fairly upright toad: with `deathAngle` 90 the tilt must be below 45.
    // A steeper one gets no landing from the floor and no hit either.
    if (touching(floor) && graceOver && deathAngle * 0.5f > foldedTilt()) {
        land();
    }
    if (touching(ground)) {
        if (graceOver) {
            // A toad tilted too far takes a hit and still lands. The hit comes first because it
            // resets `curSpeed`, to which `land` then adds the bonus.
            if (foldedTilt() > deathAngle) {
                Death("head");
            }
            land();
        }
        return;
    }
    // The toad is thrown clear even when `Death` ignores the hit, for instance within a second of
    // the last one.
    if (touching(mountains)) {
        launchUp();
        Death("ded");
        return;
    }
    if (actionHeld()) {
        spinAndCountFlips();
    } else {
        turnTowardFlight();
    }
}

// Points earned since take-off become speed. With 100 points at take-off, 107 now and a factor of
// 0.1, the toad gains 0.7. `tmpScore` is taken before the jump's own points, so those count as
// well. The speed limit is applied later, in `ride` or `onLateFrame`.
void ZhabaController::land() {
    if (Score* s = score()) {
        curSpeed += scoreAddFactor * static_cast<float>(s->score - tmpScore);
    }
    clipMode = true;
}

// `Jump` may refuse, as it does in flight without an extra jump. The timer and the velocity are
// therefore set here again, and the toad is thrown up in either case.
void ZhabaController::launchUp() {
    Jump(kNormalJump);
    jumpTime = 0;
    RB->setVelocity({minSpeed, kLaunchSpeedUp});
}

// Adds this frame's turn to the total and pays an award on the frame the total passes its
// threshold: going from 295 to 305 pays the first flip, going on to 315 pays nothing. At most one
// award is paid per frame. Letting go of the button keeps the total, so a spin can be resumed
// within one flight.
void ZhabaController::spinAndCountFlips() {
    const float step = rotationSpeed * time().deltaTime * rotMod;
    if (body) {
        body->setRotation(Quat::fromAngle(body->rotation().angle() + step));
    }
    flipTmp += step;
    for (const FlipAward& award : kFlipAwards) {
        if (flipTmp > award.threshold && lastFFlipTmp < award.threshold) {
            if (Score* s = score()) {
                s->AddScore(award.points, award.comment);
            }
            break;
        }
    }
    lastFFlipTmp = flipTmp;
}

// Turns the body gradually to point along its velocity, or along `customRotDir` if asked: a
// velocity of {10, -10} aims it at -45 degrees.
void ZhabaController::turnTowardFlight() {
    if (!body) {
        return;
    }
    const Vec2 direction = doCustomRotDir ? customRotDir : RB->velocity;
    const Quat target = Quat::fromAngle(degreesOf(direction));
    body->setRotation(Quat::nlerp(body->rotation(), target, time().deltaTime * rotationSpeedAuto));
}

void ZhabaController::followWithBody() {
    if (body) {
        body->setPosition(Vec3::lerp(body->position(), object().position(), posSmooth * time().deltaTime));
    }
    // Must stay after `ride`, which subtracts this position from the new one; stored earlier, it
    // would make every measured velocity zero.
    lastUpdateFramePos = object().position();
}

// ---- Operations --------------------------------------------------------------------------------

void ZhabaController::Jump(float hieght) {
    if (doConstVelosity) {
        return;
    }
    // Takes precedence over `canInfJump`: jumps from the ground are free, and one more is allowed
    // in the air until `ride` clears `dubJ`.
    if (canDoubleJump) {
        if (!clipMode) {
            if (dubJ) {
                return;
            }
            dubJ = true;
        }
    } else if (!canInfJump) {
        // With neither extra allowed, only a riding toad can jump, and the body is first aligned
        // with the slope.
        if (!clipMode) {
            return;
        }
        if (body) {
            body->setRotation(object().rotation());
        }
    }
    // Three cases: -1 is the normal jump with points; another non-zero value becomes the vertical
    // speed without points; 0 keeps `tmpVelosity` as it is and works only from the ground.
    if (hieght == kNormalJump) {
        Score* s = score();
        if (s != nullptr) {
            tmpScore = s->score;
            s->AddScore(kJumpPoints, "jump");
        }
        tmpVelosity.y = jumpHieght;
    } else if (hieght != 0) {
        tmpVelosity.y = hieght;
    } else if (!clipMode) {
        return;
    }
    clipMode = false;
    setBodyType(BodyType::Dynamic);
    if (RB) {
        RB->setVelocity(tmpVelosity);
    }
    jumpTime = 0;
}

// Standing the toad upright makes the next ground probe look straight down. If that probe finds no
// ground, `ride` sends the toad back into flight.
void ZhabaController::Fall() {
    if (!canFall) {
        return;
    }
    object().setRotation(Quat::identity());
    clipMode = true;
}

void ZhabaController::Slow() {
    curSpeed = minSpeed;
}

void ZhabaController::Fast() {
    curSpeed = maxSpeed;
}

void ZhabaController::SetTimeScale(float i) {
    engine().setTimeScale(i);
}

// Holds the toad still while play goes on: riding gets speed 0 and `Jump` refuses.
void ZhabaController::spop() {
    constVelosity = 0;
    doConstVelosity = true;
}

// ---- Late step -----------------------------------------------------------------------------------

void ZhabaController::onLateFrame() {
    const float dt = time().deltaTime;
    if (curSpeed > maxSpeed) {
        curSpeed = maxSpeed;
    }
    // The body's own velocity is zero while riding, so `curSpeed` stands in for it there. This has
    // to be settled before `updateCamera`, which sizes the view by it.
    actualCurSpeed = curSpeed;
    if (clipMode) {
        if (body) {
            body->setRotation(Quat::nlerp(body->rotation(), object().rotation(), dt * angleSmooth * 2));
        }
    } else if (RB) {
        actualCurSpeed = RB->velocity.length();
    }
    updateCamera();
    growSpeedLimit();
}

void ZhabaController::updateCamera() {
    if (!gameCam) {
        return;
    }
    VirtualCamera& cam = *gameCam;
    // The view widens with speed: at speed 30, `camSize` 50 and `camMult` 0.5 it drifts toward 40.
    const float size = lerp(cam.size, (actualCurSpeed + camSize) * camMult, camSmooth * time().deltaTime);
    cam.size = size;
    cam.followOffset.x = size * offsetFactor;
    // A fixed size replaces the result only after the follow offset has been derived from the
    // smoothed one.
    if (const_cam_size > 0) {
        cam.size = const_cam_size;
    }
}

// Raises the limit evenly with distance: from 20 to 60 over 1000 units, it stands at 30 after 250.
// Past the full distance it stays at `maxXSpeed`; a constant limit overrides both.
void ZhabaController::growSpeedLimit() {
    const float distance = score() != nullptr ? score()->distance : 0.0f;
    const float r = distance / maxXSpeedDist;
    maxSpeed = startMaxSpeed + r * (maxXSpeed - startMaxSpeed);
    if (r > 1) {
        maxSpeed = maxXSpeed;
    }
    if (doConstMaxSpeed) {
        maxSpeed = constMaxSpeed;
    }
}

// ---- Run lifecycle -------------------------------------------------------------------------------

void ZhabaController::ToGame() {
    if (stopPlay) {
        return;
    }
    isPlaying = true;
    m_runStarted = true;
    log().info("ToGame"); // the game's fixed log line as a run starts, word for word
    if (sceneCam) {
        sceneCam->object().setActive(false);
    }
    if (gameCam) {
        gameCam->object().setActive(true);
    }
    if (RB) {
        RB->setVelocity({minSpeed, 0});
    }
    RestoreLives();
    onPlay.fire();
    if (FL) {
        FL->NewGame();
    }
}

// `hpLeft` counts hits the toad survives, not lives in total: with 3 the fourth hit ends the run.
void ZhabaController::RestoreLives() {
    hpLeft = hpMaxHat + hpMax + hpMaxToad;
    showLives();
}

void ZhabaController::showLives() {
    if (!UIM) {
        return;
    }
    UIM->acitveHeart = hpLeft;
    UIM->maxHp = hpLeft + 1;
    UIM->ShowHp();
}

// Only sets the toad moving again; unlike `ToGame`, it leaves lives, cameras and the run log as
// they are.
void ZhabaController::Continue() {
    isPlaying = true;
    if (RB) {
        RB->setVelocity({minSpeed, 0});
    }
    onPlay.fire();
}

void ZhabaController::StartDialog() {
    isPlaying = false;
    m_inDialog = true;
}

void ZhabaController::EndDialog() {
    m_inDialog = false;
    isPlaying = true;
    if (RB) {
        RB->setVelocity({minSpeed, 0});
    }
}

void ZhabaController::AddLife() {
    hpLeft = std::min(hpLeft + 1, kMostExtraLives);
    if (UIM) {
        UIM->AddLiveAnim();
    }
}

// With no hits to spare, the one `Death` counts is the last. The checks at the top of `Death`
// still apply.
void ZhabaController::InstantDeath() {
    hpLeft = 0;
    Death("Instant");
}

void ZhabaController::Death(std::string s) {
    log().info("death"); // the game's fixed log line at every hit, lethal or not, word for word
    // Hits closer than one second of play to the last one do not count, so a lasting contact costs
    // a single life. The timer starts at 0, which also covers the first second of play.
    if (lastDeath < 1) {
        return;
    }
    // Reset before the checks below, so a hit they ignore starts the pause too.
    lastDeath = 0;
    // The developer's runs (`--dev`) ride on through every hit, so playthroughs reach the city.
    if (isGod || engine().developerMode()) {
        return;
    }
    if (s == "head" && ignoreHead) {
        return;
    }
    --hpLeft;
    curSpeed = minSpeed;
    // With `hpLeft` 1, the first hit leaves 0 and the toad rides on; the second makes it -1 and
    // ends the run.
    if (hpLeft >= 0) {
        if (s == "cactus") {
            knockBack();
        }
        if (UIM) {
            UIM->RemoveHeart();
        }
        on_hit.fire();
        return;
    }
    isPlaying = false;
    stopPlay = true;
    // The markers and the experience are settled before `onDeath` fires, so its listeners run
    // after both.
    compareWithBest();
    addRunExperience();
    onDeath.fire();
}

void ZhabaController::ArriveToCity() {
    addRunExperience();
}

void ZhabaController::addRunExperience() {
    auto* experience = object().getComponent<ToadExperience>();
    if (experience == nullptr || score() == nullptr) {
        return;
    }
    // If 100 points were already turned into experience and the score is now 160, only 60 are
    // added.
    const int points = score()->score - m_experienceGiven;
    m_experienceGiven = score()->score;
    if (points > 0) {
        experience->AddHp(points);
    }
}

void ZhabaController::knockBack() {
    // Only a riding toad is thrown; one in flight keeps its course.
    if (hitKnockBack == Vec2{} || !clipMode) {
        return;
    }
    // `Jump` replaces only the vertical part, so the horizontal part has to be in place first.
    tmpVelosity = hitKnockBack;
    Jump(hitKnockBack.y);
}

void ZhabaController::compareWithBest() {
    if (!DUI) {
        return;
    }
    const int best = keys::highDist.get(settings());
    const int run = score() != nullptr ? score()->GetDist() : 0;
    // Both markers are scaled to the longer distance: a best of 400 and a run of 300 give 1 and
    // 0.75.
    const int most = std::max(best, run);
    // With nothing ridden yet both markers stand at the right end.
    DUI->SetLine(0, most > 0 ? static_cast<float>(best) / static_cast<float>(most) : 1.0f);
    DUI->SetLine(1, most > 0 ? static_cast<float>(run) / static_cast<float>(most) : 1.0f);
    DUI->SetLineNumber(0, best);
    DUI->SetLineNumber(1, run);
}

// ---- Helpers ---------------------------------------------------------------------------------------

bool ZhabaController::actionHeld() const {
    return inputA || input().held(Input::space());
}

bool ZhabaController::touching(LayerMask layers) const {
    // Without a collider nothing counts as touched, so a flying toad would neither land nor be hit
    // by contact.
    return m_collider != nullptr && m_collider->isTouchingLayers(layers);
}

// Folds a turn of 0 to 360 degrees into a tilt of 0 to 180 either way from upright: 350 gives 10.
// The body is preferred because spinning turns it and not the toad's own object.
float ZhabaController::foldedTilt() const {
    const float tilt = body ? body->rotation().angle() : object().rotation().angle();
    return tilt <= 180 ? tilt : 360 - tilt;
}

void ZhabaController::setBodyType(BodyType type) {
    if (RB && RB->bodyType != type) {
        RB->setBodyType(type);
    }
}

void ZhabaController::pauseSand() {
    if (sandParticles) {
        sandParticles->pause();
    }
}

Score* ZhabaController::score() const {
    return m_score.get();
}

} // namespace toad
