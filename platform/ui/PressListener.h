#pragma once

namespace toad {

// A component on a button's object that follows the button's presses and releases, mouse, touch,
// input file and tests alike. The button tells it after firing its own event.
class PressListener {
  public:
    virtual void onButtonPress() = 0;
    virtual void onButtonRelease() = 0;

  protected:
    ~PressListener() = default;
};

} // namespace toad
