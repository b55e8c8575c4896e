#pragma once

#include "platform/core/Math.h"

namespace toad {

// Something drawn in one colour that an animation's colour track can tint: a shape, a picture,
// a label. An animation sets the tint of every Tintable component on the object it animates.
class Tintable {
  public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color color) = 0;

  protected:
    Tintable() = default;
    Tintable(const Tintable&) = default;
    Tintable& operator=(const Tintable&) = default;
};

} // namespace toad
