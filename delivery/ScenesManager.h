#pragma once

#include "platform/core/Component.h"

#include <string_view>

namespace toad {

// The switches between the game's scenes, and the arrival at the target city. The static forms
// serve the game's own code; the instance forms are for controls and events in any scene.
class ScenesManager : public Component {
  public:
    static constexpr std::string_view kMain = "Main";
    static constexpr std::string_view kMap = "Map";
    static constexpr std::string_view kCargo = "Cargo";
    static constexpr std::string_view kTasks = "Tasks";

    // Each loads its scene at the end of the frame, replacing the current one.
    static void toMapSt(Engine& engine);
    static void toCargoSt(Engine& engine);
    static void toTasksSt(Engine& engine);
    static void toMainSt(Engine& engine);
    // The toad has reached the target city: it becomes the current city and the map opens (after a
    // race against the best run, the map opens where the toad set out).
    static void arriveToCitySt(Engine& engine);

    void toMap() { toMapSt(engine()); }
    void toCargo() { toCargoSt(engine()); }
    void toTasks() { toTasksSt(engine()); }
    void toMain() { toMainSt(engine()); }
    void arriveToCity() { arriveToCitySt(engine()); }
};

} // namespace toad
