#pragma once

namespace toad {

class Button;

// A component anywhere in the scene that hears of every click of every button, such as the
// game's click sound. Each button tells them after firing its own onClick, so buttons made
// from templates while the scene runs are heard too.
class ClickListener {
  public:
    virtual void onAnyButtonClick(const Button& button) = 0;

  protected:
    ~ClickListener() = default;
};

} // namespace toad
