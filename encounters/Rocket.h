#pragma once

#include "platform/core/Component.h"

namespace toad {

class Gauge;
class ZhabaController;

// A rocket of Pepe's launcher. It flies in along the launcher's vertical axis; when it arrives,
// the toad's body must be tilted within `live_offset` degrees of the rocket, or the toad takes a
// hit. Then the next rocket sets off. The gauge shows how far the toad is off the rocket's tilt.
class Rocket : public Component {
  public:
    static constexpr float kLaunchHeight = -150; // local height a rocket sets off from
    static constexpr float kArrivalHeight = -2;  // local height at which it has arrived

    ObjectRef rocket;
    float rocket_speed = 0; // local units per second
    Ref<Gauge> da;          // 0: aligned with the rocket, 1: opposite
    float live_offset = 70; // degrees

    // The smallest rotation between the toad's body and the rocket, 0 to 180 degrees.
    float misalignment() const;

    void onCreate() override;
    void onFrame() override;

  private:
    void arrive();

    Ref<ZhabaController> ZH;
    ObjectRef ZHB;
};

} // namespace toad
