#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Shape;

// The moon in the sky: shows one of its eight phase pictures, chosen at random when it starts,
// on the picture Shape of its object.
class Moon : public Component {
  public:
    static constexpr int kPhases = 8;

    int phase = 1;
    std::vector<Picture> sequence; // phases 0 to 7

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    Ref<Shape> m_shape;
};

} // namespace toad
