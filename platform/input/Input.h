#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace toad {

// Keys by SDL scancode; names as SDL spells them ("Space", "M", "Left Shift", "F11").
using Key = int;

// A game controller's buttons by where they sit, whatever the pad prints on them (A on an Xbox
// pad, the cross on a PlayStation one is South). The d-pad also stands for the left stick.
enum class PadButton : int { South, East, West, North, Back, Start, Up, Down, Left, Right };
inline constexpr int kPadButtonCount = 10;

// One call that changed or could change what is held, as Input tells its observer.
struct InputChange {
    enum class Kind { KeyDown, KeyUp, PadDown, PadUp, Swallow };
    Kind kind = Kind::KeyDown;
    Key key = -1;                     // for keys
    PadButton pad = PadButton::South; // for controller buttons
};

// Keys and controller buttons held and pressed this frame. The window, the input file and tests
// feed it. A controller's south button is the game's action button as Space is: it holds and
// presses Space too, so whatever asks for Space hears either.
class Input {
  public:
    static Key keyFromName(std::string_view name); // -1 when unknown
    // The name an input file uses after "pad:" ("a", "b", "start", "dpup"), as SDL names it.
    static std::optional<PadButton> padButtonFromName(std::string_view name);
    static std::string padButtonName(PadButton button);
    static Key space();
    static std::string keyName(Key key);

    bool held(Key key) const;
    bool pressedThisFrame(Key key) const { return m_pressed.contains(key); }
    bool releasedThisFrame(Key key) const { return m_released.contains(key); }

    bool padHeld(PadButton b) const { return m_padHeld[index(b)]; }
    bool padPressedThisFrame(PadButton b) const { return m_padPressed[index(b)]; }
    // Whether any key or controller button came down this frame.
    bool anyPressedThisFrame() const { return !m_pressed.empty() || m_padPressed.any(); }

    void keyDown(Key key);
    void keyUp(Key key);
    void padDown(PadButton b);
    void padUp(PadButton b);
    // Lets go of a key that an on-screen control has taken: nothing else hears it until it
    // comes down again.
    void swallow(Key key);
    void releaseAll();
    // Called at the start of every frame, before new events arrive.
    void beginFrame();
    // Told of every key or button that goes down or up and every key swallowed, before it takes
    // effect (a recording of the session listens).
    void setObserver(std::function<void(const InputChange&)> observer) { m_observer = std::move(observer); }

  private:
    static std::size_t index(PadButton b) { return static_cast<std::size_t>(b); }
    // Whether a source holds the key, swallowed or not.
    bool heldBySource(Key key) const;
    // Runs `change` and notes the key pressed or released when that changed whether it is held.
    template <typename Change> void tracking(Key key, Change change);
    void tell(InputChange change) const;

    std::unordered_set<Key> m_keys;      // held on the keyboard
    std::unordered_set<Key> m_swallowed; // taken by a control until every source lets go
    std::unordered_set<Key> m_pressed, m_released;
    std::bitset<kPadButtonCount> m_padHeld, m_padPressed;
    std::function<void(const InputChange&)> m_observer;
};

} // namespace toad
