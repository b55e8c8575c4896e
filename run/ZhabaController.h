#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RaycastHit.h"

#include <optional>
#include <string>

namespace toad {

class Collider;
class DeathUi;
class FirebaseLogger;
class ParticleEmitter;
class Button;
class RigidBody2D;
class Score;
class UIManager;
class VirtualCamera;
// With a fixed underlying type the enum is complete from this declaration on, so `setBodyType` can
// take it by value without the physics header. The definition must name the same type, int.
enum class BodyType : int;

// The toad the player steers. It either rides the dune surface (`clipMode`: a kinematic body the
// controller itself moves along the ground) or flies (a dynamic body under gravity, spinning
// while the action button is held). It also owns the run's lives: hits, the last life, and
// continuing with a second life.
class ZhabaController : public Component {
  public:
    bool isGod = false;
    bool isPlaying = false;
    bool stopPlay = false;
    bool clipMode = false;
    LayerMask ground;
    LayerMask mountains;
    LayerMask floor;
    Event onPlay;
    Event onDeath;
    Event on_hit;
    float actualCurSpeed = 0;
    float deathAngle = 0;
    float flipTmp = 0;
    float lastFFlipTmp = 0;
    float scoreAddFactor = 0;
    int tmpScore = 0;
    bool dubJ = false;
    int secondLifes = 0;
    bool doConstVelosity = false;
    float constVelosity = 0;
    bool doConstMaxSpeed = false;
    float constMaxSpeed = 0;
    bool canDoubleJump = false;
    bool canInfJump = false;
    bool canFall = false;
    int hpLeft = 0;
    int hpMaxHat = 0;
    int hpMaxToad = 0;
    int hpMax = 0;
    bool ignoreHead = false;
    float heartSpawnChance = 0;
    float megaCoinSpawnChance = 0;
    float rotMod = 1;
    float minSpeed = 0;
    float curSpeed = 0;
    float maxSpeed = 0;
    float startMaxSpeed = 0;
    float maxXSpeed = 0;
    float maxXSpeedDist = 1000;
    float speedUp = 0.1f;
    float jumpTime = 0;
    float maxjumpTime = 1;
    float jumpHieght = 10;
    float rotationSpeed = 1;
    float rotationSpeedAuto = 1;
    bool doCustomRotDir = false;
    Vec2 customRotDir;
    float angleSmooth = 1;
    float posSmooth = 1;
    float camSmooth = 1;
    ObjectRef body;
    Ref<ParticleEmitter> sandParticles;
    Ref<VirtualCamera> sceneCam;
    Ref<VirtualCamera> gameCam;
    float const_cam_size = -1;
    float camSize = 50;
    float camMult = 0.5f;
    float offsetFactor = 1.5f;
    Ref<DeathUi> DUI;
    Ref<UIManager> UIM;
    Ref<FirebaseLogger> FL;
    Ref<RigidBody2D> RB;
    Vec2 tmpVelosity;
    // A cactus that costs a life throws the toad up and slows it to this velocity, so the hit
    // is felt; zero for none.
    Vec2 hitKnockBack;
    Vec3 lastUpdateFramePos;
    float lastDeath = 0;
    bool inputA = false;
    // The control that starts a run. Until the first start in the scene the held button presses
    // it, so a run started by holding the button starts exactly like one started by the control.
    Ref<Button> playControl;

    // Movement and tricks.
    void Jump(float hieght = -1);
    void Fall();
    void Slow();
    void Fast();
    // Stores the button state and nothing else, so an on and an off call between two reads of
    // `inputA` leave no trace.
    void InputAOn() { inputA = true; }
    void InputAOff() { inputA = false; }
    void SetToGod(bool b = true) { isGod = b; }
    // Writes the flag alone: neither this setter nor SetToPlaying fires `onPlay`.
    void SetIsPlay(bool b) { isPlaying = b; }
    void SetToPlaying() { isPlaying = true; }
    void SetTimeScale(float i);
    void spop();

    // Run lifecycle.
    void ToGame();
    void Continue();
    // Stops the toad for a dialogue. Until EndDialog the held button does not ride on, so a
    // player who presses it while a character talks does not leave the talk behind.
    void StartDialog();
    void EndDialog();
    void Death(std::string s = "ded");
    void InstantDeath();
    void RestoreLives();
    void AddLife();
    // The toad has reached the target city: like the last life lost, the end of a run, so its
    // score becomes experience too.
    void ArriveToCity();

    void onCreate() override;
    void onFrame() override;
    void onLateFrame() override;

  private:
    void playByButton();
    void ride();
    std::optional<RaycastHit> probeGround() const;
    void leaveGround();
    void fly();
    void land();
    void launchUp();
    void spinAndCountFlips();
    void turnTowardFlight();
    void followWithBody();
    void updateCamera();
    void knockBack();
    void growSpeedLimit();
    void showLives();
    void compareWithBest();
    void addRunExperience();
    bool actionHeld() const;
    bool touching(LayerMask layers) const;
    float foldedTilt() const;
    void setBodyType(BodyType type);
    void pauseSand();
    Score* score() const;

    Collider* m_collider = nullptr;
    Ref<Score> m_score;
    bool m_runStarted = false;
    bool m_inDialog = false;
    // The run's points already added as experience: a run continued with a second life and
    // ended again, or continued to the city, adds only what it scored since.
    int m_experienceGiven = 0;
};

} // namespace toad
