#pragma once

// A small run scene for the toad's tests: flat dune ground along y = 0 (layer 8), the toad standing
// on it at the origin, riding and not yet playing, with its body, score and rigid body. Dunes are
// on layer 8, launching boards on 9, floors on 10, mountains on 11. Tests add fields to the
// controller and objects to the scene.

#include "platform/core/Math.h"
#include "platform/physics/RigidBody2D.h"
#include "run/Score.h"
#include "run/ZhabaController.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace toad::testing {

inline std::string num(float v) {
    return std::to_string(v);
}

// The scene's text, built up by the test.
class ToadScene {
  public:
    // More ZhabaController fields: `"canDoubleJump": true`.
    ToadScene& controller(std::string fields) {
        m_controller = std::move(fields);
        return *this;
    }
    // More scene objects, each followed by a comma.
    ToadScene& objects(std::string objects) {
        m_objects = std::move(objects);
        return *this;
    }
    // More components of the toad, each followed by a comma.
    ToadScene& toadComponents(std::string components) {
        m_toadComponents = std::move(components);
        return *this;
    }
    ToadScene& toadAt(Vec2 p) {
        m_toadAt = p;
        return *this;
    }
    ToadScene& noGround() {
        m_flatGround = false;
        return *this;
    }

    std::string json() const {
        const std::string ground = m_flatGround ? R"({"id": "ground", "tag": "Ground", "layer": 8,
              "components": [{"type": "EdgeCollider2D", "fields": {"points": [[-5000, 0], [5000, 0]]}}]},)"
                                                : "";
        return R"({"templates": [{"id": "awardRow", "active": false, "components": [{"type": "Label"}]}],
          "objects": [)" +
               ground + m_objects + R"(
          {"id": "body", "tag": "ZhabkaBody"},
          {"id": "toad", "tag": "Player", "layer": 3, "position": [)" +
               num(m_toadAt.x) + ", " + num(m_toadAt.y) + R"(], "components": [)" + m_toadComponents + R"(
            {"type": "RigidBody2D", "fields": {"bodyType": 1, "simulated": false, "gravityScale": 6,
              "freezeRotation": true}},
            {"type": "CapsuleCollider2D", "fields": {"size": [2, 2], "offset": [0, 1], "friction": 0}},
            {"type": "Score", "fields": {"target": "@toad", "addScoreExample": "@awardRow"}},
            {"type": "ZhabaController", "fields": {"clipMode": true, "ground": [8, 9], "floor": [10],
              "mountains": [11], "deathAngle": 60, "minSpeed": 10, "curSpeed": 10, "maxSpeed": 30,
              "startMaxSpeed": 30, "maxXSpeed": 30, "jumpHieght": 20, "posSmooth": 60, "body": "@body")" +
               (m_controller.empty() ? "" : ", " + m_controller) + "}}]}]}";
    }

  private:
    std::string m_controller;
    std::string m_objects;
    std::string m_toadComponents;
    Vec2 m_toadAt{0, 0};
    bool m_flatGround = true;
};

// The toad's parts, for tests that drive it.
struct Toad {
    explicit Toad(TestEngine& t)
        : zh(t.component<ZhabaController>("toad")), score(t.component<Score>("toad")),
          rb(t.component<RigidBody2D>("toad")), object(t.object("toad")), body(t.object("body")) {}
    ZhabaController& zh;
    Score& score;
    RigidBody2D& rb;
    Object& object;
    Object& body;

    // Puts the toad in the air at `at`, flying with `velocity`, its last take-off `jumpTime` ago.
    void flyAt(Vec2 at, Vec2 velocity, float jumpTime = 5) {
        zh.isPlaying = true;
        zh.clipMode = false;
        zh.jumpTime = jumpTime;
        object.setPosition({at.x, at.y, 0});
        body.setPosition({at.x, at.y, 0});
        rb.setBodyType(BodyType::Dynamic);
        rb.setSimulated(true);
        rb.setVelocity(velocity);
    }
    void tiltBody(float degrees) { body.setRotation(Quat::fromAngle(degrees)); }
};

} // namespace toad::testing
