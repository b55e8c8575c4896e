#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Rect.h"

#include <optional>
#include <vector>

namespace toad {

class Component;
class Scene;
class ScrollPanel;

// The keyboard's and a controller's place among the controls a screen shows: a ring drawn round
// one control, which the arrows, Tab and the d-pad move and Enter presses.
//
// The ring reaches what a pointer could press: active buttons (on a canvas or in the world)
// and bars, less the ride's action control, and less whatever another element covers (a popup
// over a screen keeps the ring on the popup). A control in a scroll panel counts while the panel
// shows, in view or not: the ring scrolls it into view. The order is the reading order: rows
// from top to bottom (controls whose middles lie within the first one's height share a row),
// each row left to right. The arrows go to the nearest control that way; Tab and Shift+Tab go
// through the order and wrap round. On a bar, the arrows along it move it
// (a vertical one, until its end; then they go on). A list with nothing to
// press in it (a task board) takes the ring itself, and the arrows scroll it until its end, then
// go on past it.
//
// A control that asks for the focus when it comes into view (a dialogue's next line) takes it.
// When the focused control goes away (its screen closed, a popup over it, its row rebuilt), the
// ring goes back to the last control it lost that can be reached again (closing a popup returns
// to what was under it), or, in a list, to the row now nearest to where it was (a list rebuilt
// after a load). Else it rests, so that an Enter meant for the control that went presses
// nothing else, until the next arrow or Tab puts it on the control nearest to where it was.
class FocusRing {
  public:
    enum class Move { Next, Previous, Up, Down, Left, Right };

    struct Target {
        Component* control = nullptr; // a Button, a Scrollbar, or a ScrollPanel to read
        Rect onCanvas;                // where it lies on the canvas, whether it shows or not
        ScrollPanel* panel = nullptr; // the scroll panel it moves in, if any
    };

    // The controls the ring can reach now, in reading order.
    static std::vector<Target> targetsOf(const Scene& scene);

    bool visible() const { return m_visible; }
    // Shows the ring on the focused control, or on the one nearest to where it last was (the first
    // one at the start).
    void show(const Scene& scene);
    // A pointer took over: the ring hides, keeping its place for when keys come back.
    void hide() { m_visible = false; }

    // Keeps the focus on a control that can be reached (see above).
    void refresh(const Scene& scene);
    void move(const Scene& scene, Move move);
    // Puts the ring on `control` (a Button or Scrollbar of the scene), scrolled into view.
    void focus(const Scene& scene, Component& control);
    Component* focused() const { return m_focus.get(); }

    // Where the ring is drawn on the canvas: round the focused control, cut off at the edges of
    // its scroll panel. Nothing while hidden or with nothing to focus.
    std::optional<Rect> ringRect(const Scene& scene) const;

  private:
    void take(const Target& target);
    // Puts the ring on the control nearest to where it last was, or on the first at the start.
    void placeAgain(const std::vector<Target>& targets);
    // Notes the focused control (or the list row that was) as lost, to come back to.
    void rememberFocus();
    // The target nearest to `place` (within one scroll panel, when given), or null.
    static const Target* nearest(const std::vector<Target>& targets, const Rect& place,
                                 const ScrollPanel* within);
    // Moves to a control that asks for the focus when it comes into view and just did.
    bool takeNewlyShown(const std::vector<Target>& targets);
    static void scrollIntoView(const Target& target);
    static const Target* find(const std::vector<Target>& targets, const Component* control);

    Ref<Component> m_focus;
    Rect m_lastPlace;
    Ref<ScrollPanel> m_lastPanel; // the list the focused control was in
    struct Lost {
        Ref<Component> control;
        Ref<ScrollPanel> panel; // the list it was a row of
        Rect place;
    };
    std::vector<Lost> m_lost;                  // most recent last
    std::vector<Ref<Component>> m_shownBefore; // the controls asking for the focus at the last look
    bool m_visible = false;
};

} // namespace toad
