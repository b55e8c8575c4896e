#pragma once

#include <string_view>
#include <unordered_set>

namespace toad {

// Keys by SDL scancode; names as SDL spells them ("Space", "M", "S", "F11").
using Key = int;

// Keys held and pressed this frame. The window, the input file and tests feed it.
class Input {
  public:
    static Key keyFromName(std::string_view name); // -1 when unknown
    static Key space();

    bool held(Key key) const { return m_held.contains(key); }
    bool pressedThisFrame(Key key) const { return m_pressed.contains(key); }
    bool releasedThisFrame(Key key) const { return m_released.contains(key); }

    void keyDown(Key key);
    void keyUp(Key key);
    void releaseAll();
    // Called at the start of every frame, before new events arrive.
    void beginFrame();

  private:
    std::unordered_set<Key> m_held, m_pressed, m_released;
};

} // namespace toad
