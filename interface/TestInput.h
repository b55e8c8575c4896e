#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// A developer's listening aid: M plays track `_id`, S plays effect `_id`.
class TestInput : public Component {
  public:
    int _id = 0;
    std::string _name;

    void onFrame() override;
};

} // namespace toad
