#pragma once

#include "platform/input/Input.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toad {

// Key and control events replayed by frame, one per line:
//   FRAME down KEY | FRAME up KEY | FRAME press OBJECT [AT] | FRAME release OBJECT | FRAME tap OBJECT [AT]
//   FRAME window away | FRAME window back | FRAME cancel OBJECT | FRAME swallow KEY | FRAME step SECONDS
// KEY as SDL names it ("Space", "Left Shift", "Return"), or a controller's button as "pad:" and
// SDL's name for it ("pad:a", "pad:b", "pad:start", "pad:dpdown"); OBJECT an on-screen control found by its
// object name, the rest of the line, so a name may hold spaces ("Load:Cactus water#0"). AT, a closing number
// from 0 to 1, is where along a bar (a volume bar, say) the pointer comes down: the press sets the bar to
// that value. A button takes the press wherever it lands. "window away" and "window back" play the window
// losing and regaining focus. "cancel" lets go of a control without a click (a pointer that slid off
// it, a window that went away while it was held); "swallow" is a key that a control took from the
// ride (Enter or Space on a focused control), as a recording of the session notes it. "step" makes
// this frame and every later one step by SECONDS of real time (from 0 to 0.1), as a window's uneven
// frames do; until the first, frames step by --dt. Empty lines and lines starting with '#' are skipped. A tap
// presses in its frame and releases in the next one. Frames run from 0 to kFrameLimit. Error messages quote
// the file's text with its control bytes escaped.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        Press,
        Release,
        Cancel,
        Swallow,
        WindowAway,
        WindowBack,
        Step
    };
    long long frame = 0;
    Kind kind = Kind::KeyDown;
    int key = -1;                     // for key events
    PadButton pad = PadButton::South; // for controller events
    std::string target;               // for control events
    float at = 0.5f;                  // for presses: where across the control, 0 (left) to 1 (right)
    float step = 0;                   // for steps: seconds
};

class InputScript {
  public:
    // The last frame an event may name (at 60 frames a second, more than six months of play): a
    // tap's release falls on the frame after, and every frame number stays far from overflow.
    static constexpr long long kFrameLimit = 1'000'000'000;

    static std::optional<InputScript> parse(const std::string& text, const std::string& fileLabel,
                                            std::string& error);
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

    // The line that reads back as `event` (taps are written as their press and release).
    static std::string line(const InputEvent& event);

    // The events of one frame, in file order.
    std::vector<InputEvent> eventsAt(long long frame) const;
    const std::vector<InputEvent>& events() const { return m_events; }

    // Whether any event is a controller's: the game then plays them through a controller of its own.
    bool usesPad() const;

  private:
    std::vector<InputEvent> m_events; // ordered by frame, then file order
};

} // namespace toad
