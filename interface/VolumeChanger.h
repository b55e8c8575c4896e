#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// A volume bar: the scroll bar on the same object shows and edits the stored volume `var_name`.
// It reads the volume when it starts, after every object of the scene was created, so it sees
// the full volume that the music player stores on a fresh install.
// The music and effects player reads the volumes when it is created, so a change is heard from
// the next scene that creates it.
class VolumeChanger : public Component {
  public:
    std::string var_name;

    // Bound to the bar's change event: stores the bar's value.
    void valueChanged();

    void onStart() override;
};

} // namespace toad
