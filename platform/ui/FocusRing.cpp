#include "platform/ui/FocusRing.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

namespace toad {

namespace {

// How far one press of left or right moves a bar.
constexpr float kBarStep = 0.1f;
// Lost controls remembered to come back to.
constexpr std::size_t kLostRemembered = 8;
// How far one press of an arrow scrolls a list with nothing to press in it, canvas units.
constexpr float kListStep = 60;
// The ring's gap round its control, canvas units.
constexpr float kRingGap = 4;

// The scroll panel whose content holds `o`, if any.
ScrollPanel* panelMoving(const Scene& scene, const Object& o) {
    for (ScrollPanel* panel : scene.componentsOf<ScrollPanel>()) {
        const Object* content = panel->content.get();
        if (content != nullptr && (&o == content || o.isDescendantOf(*content))) {
            return panel;
        }
    }
    return nullptr;
}

bool within(const Object* hit, const Object& o) {
    return hit != nullptr && (hit == &o || hit->isDescendantOf(o));
}

// Whether nothing covers the scroll panel's viewport at its middle.
bool panelOpen(const Scene& scene, const ScrollPanel& panel) {
    const Object& viewport = panel.object();
    const Object* hit = PointerInput::canvasObjectAt(scene, UIRect::spaceOf(viewport).onCanvas().centre());
    return hit == nullptr || within(hit, viewport);
}

// A canvas control: reached where a pointer on its middle would reach it, or, scrolled out of
// view, where its panel shows.
std::optional<FocusRing::Target> canvasTarget(const Scene& scene, Component& control) {
    const Object& o = control.object();
    const UiSpace space = UIRect::spaceOf(o);
    FocusRing::Target target{&control, space.onCanvas(), panelMoving(scene, o)};
    const Vec2 middle = target.onCanvas.centre();
    const Rect canvas{0, 0, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
    if (space.shows(middle) && canvas.contains(middle)) {
        Object* hit = PointerInput::canvasObjectAt(scene, middle);
        if (auto* button = dynamic_cast<Button*>(&control)) {
            return PointerInput::buttonAt(scene, middle) == button ? std::optional(target) : std::nullopt;
        }
        return within(hit, o) ? std::optional(target) : std::nullopt;
    }
    return target.panel != nullptr && panelOpen(scene, *target.panel) ? std::optional(target) : std::nullopt;
}

Rect worldToCanvas(const Rect& view, const Rect& world) {
    const float sx = Letterbox::kCanvasWidth / view.w, sy = Letterbox::kCanvasHeight / view.h;
    return {(world.x - view.x) * sx, (world.y - view.y) * sy, world.w * sx, world.h * sy};
}

// The buttons in the world with the canvas rectangles their shapes cover.
std::map<Button*, Rect> worldButtons(const Scene& scene, const Rect& view) {
    std::map<Button*, Rect> found;
    for (Component* c : scene.stepList(kStepDraw)) {
        const auto* shape = dynamic_cast<const Shape*>(c);
        if (shape == nullptr || !shape->isActive()) {
            continue;
        }
        Button* button = shape->object().getComponentInParent<Button>();
        if (button == nullptr || !button->isActive() || button->object().getComponent<UIRect>() != nullptr) {
            continue;
        }
        const Rect r = worldToCanvas(view, shape->worldBounds());
        const auto [at, added] = found.emplace(button, r);
        if (!added) {
            const Vec2 lo{std::min(at->second.x, r.x), std::min(at->second.y, r.y)};
            const Vec2 hi = {std::max(at->second.max().x, r.max().x),
                             std::max(at->second.max().y, r.max().y)};
            at->second = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    }
    return found;
}

// A world control: reached where a pointer on its middle would reach it, or, out of view, where
// the panel that moves the world shows.
std::optional<FocusRing::Target> worldTarget(const Scene& scene, Button& button, const Rect& onCanvas) {
    FocusRing::Target target{&button, onCanvas, panelMoving(scene, button.object())};
    const Vec2 middle = onCanvas.centre();
    const Rect canvas{0, 0, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
    if (canvas.contains(middle)) {
        const bool reached = PointerInput::canvasObjectAt(scene, middle) == nullptr &&
                             PointerInput::worldButtonAt(scene, middle) == &button;
        return reached ? std::optional(target) : std::nullopt;
    }
    return target.panel != nullptr && panelOpen(scene, *target.panel) ? std::optional(target) : std::nullopt;
}

bool takesFocus(const Button& button) {
    return button.isActive() && button.interactable && button.focusable && button.role != ButtonRole::Action;
}

// The reading order's place of a target: a list's rows read where the list shows, in or out of
// view, so a row scrolled away is not read among the controls below the list.
Rect placeInOrder(const FocusRing::Target& t) {
    return t.panel != nullptr ? UIRect::spaceOf(t.panel->object()).onCanvas() : t.onCanvas;
}

// Rows from the top down, each left to right; a list's rows together where the list shows.
void readingOrder(std::vector<FocusRing::Target>& targets) {
    const auto rows = [](auto begin, auto end, auto place) {
        std::stable_sort(begin, end, [&](const auto& a, const auto& b) {
            return place(a).centre().y > place(b).centre().y;
        });
        for (auto rowStart = begin; rowStart != end;) {
            const Rect first = place(*rowStart);
            auto rowEnd = std::find_if(
                rowStart + 1, end, [&](const FocusRing::Target& t) { return place(t).centre().y < first.y; });
            std::stable_sort(rowStart, rowEnd, [&](const auto& a, const auto& b) {
                return place(a).centre().x < place(b).centre().x;
            });
            rowStart = rowEnd;
        }
    };
    rows(targets.begin(), targets.end(), placeInOrder);
    for (auto group = targets.begin(); group != targets.end();) {
        auto groupEnd = std::find_if(group + 1, targets.end(),
                                     [&](const FocusRing::Target& t) { return t.panel != group->panel; });
        if (group->panel != nullptr) {
            rows(group, groupEnd, [](const FocusRing::Target& t) { return t.onCanvas; });
        }
        group = groupEnd;
    }
}

// How far `to` lies from `from` going `move`, or nothing when it does not lie that way. A control
// straight that way (their spans across the way overlap) beats any other, the nearest first;
// among the others going across the way counts double, so a list's next row beats a control
// beside it.
std::optional<float> distanceGoing(FocusRing::Move move, const Rect& from, const Rect& to) {
    const Vec2 d = to.centre() - from.centre();
    const bool vertical = move == FocusRing::Move::Up || move == FocusRing::Move::Down;
    const float along = vertical ? d.y : d.x;
    const float sign = move == FocusRing::Move::Up || move == FocusRing::Move::Right ? 1.0f : -1.0f;
    if (along * sign <= 1) {
        return std::nullopt;
    }
    const bool overlaps =
        vertical ? from.x < to.max().x && to.x < from.max().x : from.y < to.max().y && to.y < from.max().y;
    constexpr float kAside = 2;
    constexpr float kNotStraight = 1e6f;
    const float across = std::abs(vertical ? d.x : d.y);
    return overlaps ? along * sign : kNotStraight + along * sign + kAside * across;
}

// A list with nothing to press in it (a task board) is a control of its own: the ring can rest on
// it and scroll it.
void addListsToRead(const Scene& scene, std::vector<FocusRing::Target>& targets) {
    for (ScrollPanel* panel : scene.componentsOf<ScrollPanel>()) {
        const Object* content = panel->content.get();
        if (!panel->isActive() || content == nullptr || content->getComponent<UIRect>() == nullptr ||
            !content->activeInHierarchy()) {
            continue;
        }
        const bool holdsControls = std::any_of(targets.begin(), targets.end(),
                                               [&](const FocusRing::Target& t) { return t.panel == panel; });
        if (!holdsControls && panelOpen(scene, *panel)) {
            targets.push_back({panel, UIRect::spaceOf(panel->object()).onCanvas(), nullptr});
        }
    }
}

// Moves a bar one step the way of `move` along it (a vertical one grows upward); false when the
// move goes across it or the bar is at its end that way, and the ring goes on.
bool stepBar(Scrollbar& bar, FocusRing::Move move) {
    const bool along = bar.vertical ? move == FocusRing::Move::Up || move == FocusRing::Move::Down
                                    : move == FocusRing::Move::Left || move == FocusRing::Move::Right;
    if (!along) {
        return false;
    }
    const bool up = move == FocusRing::Move::Up || move == FocusRing::Move::Right;
    const float before = bar.value;
    bar.stepBy(up ? kBarStep : -kBarStep);
    // A horizontal bar keeps the ring at its ends, so a volume turned full does not lose it.
    return bar.value != before || !bar.vertical;
}

// Scrolls a list to read one step the way of `move`; false when it is at its end that way.
bool scrollList(ScrollPanel& list, FocusRing::Move move) {
    Vec2 step{};
    if (list.vertical && (move == FocusRing::Move::Up || move == FocusRing::Move::Down)) {
        step.y = move == FocusRing::Move::Down ? kListStep : -kListStep;
    } else if (list.horizontal && (move == FocusRing::Move::Left || move == FocusRing::Move::Right)) {
        step.x = move == FocusRing::Move::Right ? -kListStep : kListStep;
    } else {
        return false;
    }
    const Object* content = list.content.get();
    const Vec3 before = content->localPosition();
    list.scrollBy(step);
    const Vec3 after = content->localPosition();
    return before.x != after.x || before.y != after.y;
}

} // namespace

std::vector<FocusRing::Target> FocusRing::targetsOf(const Scene& scene) {
    std::vector<Target> targets;
    for (Button* button : scene.componentsOf<Button>()) {
        if (takesFocus(*button) && button->object().getComponent<UIRect>() != nullptr) {
            if (auto target = canvasTarget(scene, *button)) {
                targets.push_back(*target);
            }
        }
    }
    for (Scrollbar* bar : scene.componentsOf<Scrollbar>()) {
        if (bar->isActive()) {
            if (auto target = canvasTarget(scene, *bar)) {
                targets.push_back(*target);
            }
        }
    }
    if (const Camera* camera = Camera::current(scene)) {
        for (const auto& [button, onCanvas] : worldButtons(scene, camera->viewBounds())) {
            if (takesFocus(*button)) {
                if (auto target = worldTarget(scene, *button, onCanvas)) {
                    targets.push_back(*target);
                }
            }
        }
    }
    addListsToRead(scene, targets);
    readingOrder(targets);
    return targets;
}

const FocusRing::Target* FocusRing::find(const std::vector<Target>& targets, const Component* control) {
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const Target& t) {
        return control != nullptr && t.control == control;
    });
    return found == targets.end() ? nullptr : &*found;
}

void FocusRing::show(const Scene& scene) {
    m_visible = true;
    refresh(scene);
    if (!m_focus) {
        placeAgain(targetsOf(scene));
    }
}

void FocusRing::take(const Target& target) {
    m_focus.reset(target.control);
    m_lastPlace = target.onCanvas;
    m_lastPanel.reset(target.panel);
    scrollIntoView(target);
}

void FocusRing::rememberFocus() {
    if (!m_focus && !m_lastPanel) {
        return;
    }
    m_lost.push_back({m_focus, m_lastPanel, m_lastPlace});
    if (m_lost.size() > kLostRemembered) {
        m_lost.erase(m_lost.begin());
    }
}
bool FocusRing::takeNewlyShown(const std::vector<Target>& targets) {
    std::vector<Ref<Component>> shown;
    const Target* newcomer = nullptr;
    for (const Target& t : targets) {
        const auto* button = dynamic_cast<const Button*>(t.control);
        if (button == nullptr || !button->focusOnShow) {
            continue;
        }
        shown.emplace_back(t.control);
        if (newcomer == nullptr &&
            std::find(m_shownBefore.begin(), m_shownBefore.end(), t.control) == m_shownBefore.end()) {
            newcomer = &t;
        }
    }
    m_shownBefore = std::move(shown);
    if (newcomer == nullptr || newcomer->control == m_focus.get()) {
        return false;
    }
    rememberFocus();
    take(*newcomer);
    return true;
}

void FocusRing::refresh(const Scene& scene) {
    const std::vector<Target> targets = targetsOf(scene);
    if (takeNewlyShown(targets)) {
        return;
    }
    if (const Target* still = find(targets, m_focus.get())) {
        m_lastPlace = still->onCanvas;
        m_lastPanel.reset(still->panel);
        return;
    }
    if (m_focus || m_lastPanel) {
        rememberFocus();
    }
    m_focus.reset();
    m_lastPanel.reset();
    // Back to the last control lost that shows again, or to the row now where a lost row was
    // (a list rebuilt after a load); the most recent first.
    for (auto it = m_lost.rbegin(); it != m_lost.rend(); ++it) {
        const Target* back = find(targets, it->control.get());
        if (back == nullptr && it->panel) {
            back = nearest(targets, it->place, it->panel.get());
        }
        if (back != nullptr) {
            m_lost.erase(std::next(it).base(), m_lost.end());
            take(*back);
            return;
        }
    }
}
void FocusRing::placeAgain(const std::vector<Target>& targets) {
    const bool placedBefore = m_lastPlace.w > 0 || m_lastPlace.h > 0;
    if (const Target* t = placedBefore ? nearest(targets, m_lastPlace, nullptr)
                                       : (targets.empty() ? nullptr : &targets.front())) {
        take(*t);
    }
}

const FocusRing::Target* FocusRing::nearest(const std::vector<Target>& targets, const Rect& place,
                                            const ScrollPanel* within) {
    const Target* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        const float d = (t.onCanvas.centre() - place.centre()).length();
        if ((within == nullptr || t.panel == within) && d < bestDistance) {
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}
void FocusRing::move(const Scene& scene, Move move) {
    refresh(scene);
    const std::vector<Target> targets = targetsOf(scene);
    const Target* current = find(targets, m_focus.get());
    if (current == nullptr) {
        // Nothing focused since the last control went: the key puts the ring back on the screen.
        placeAgain(targets);
        return;
    }
    if (auto* bar = dynamic_cast<Scrollbar*>(current->control); bar != nullptr && stepBar(*bar, move)) {
        return;
    }
    if (auto* list = dynamic_cast<ScrollPanel*>(current->control);
        list != nullptr && scrollList(*list, move)) {
        return;
    }
    const auto at = static_cast<std::size_t>(current - targets.data());
    if (move == Move::Next || move == Move::Previous) {
        const std::size_t n = targets.size();
        take(targets[move == Move::Next ? (at + 1) % n : (at + n - 1) % n]);
        return;
    }
    const Target* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (const auto d = distanceGoing(move, current->onCanvas, t.onCanvas); d && *d < bestDistance) {
            bestDistance = *d;
            best = &t;
        }
    }
    if (best != nullptr) {
        take(*best);
    }
}

void FocusRing::focus(const Scene& scene, Component& control) {
    const std::vector<Target> targets = targetsOf(scene);
    if (const Target* target = find(targets, &control)) {
        take(*target);
    }
}

void FocusRing::scrollIntoView(const Target& target) {
    if (target.panel == nullptr) {
        return;
    }
    const Rect view = UIRect::spaceOf(target.panel->object()).onCanvas();
    const Rect& r = target.onCanvas;
    // Moving the content moves the control with it: by the distance it lies outside the view.
    Vec2 shift{};
    if (r.x < view.x) {
        shift.x = view.x - r.x;
    } else if (r.max().x > view.max().x) {
        shift.x = view.max().x - r.max().x;
    }
    if (r.max().y > view.max().y) {
        shift.y = view.max().y - r.max().y;
    } else if (r.y < view.y) {
        shift.y = view.y - r.y;
    }
    if (shift.x != 0 || shift.y != 0) {
        target.panel->scrollBy(shift);
    }
}

std::optional<Rect> FocusRing::ringRect(const Scene& scene) const {
    if (!m_visible || !m_focus) {
        return std::nullopt;
    }
    const std::vector<Target> targets = targetsOf(scene);
    const Target* target = find(targets, m_focus.get());
    if (target == nullptr) {
        return std::nullopt;
    }
    Rect r{target->onCanvas.x - kRingGap, target->onCanvas.y - kRingGap, target->onCanvas.w + 2 * kRingGap,
           target->onCanvas.h + 2 * kRingGap};
    if (target->panel != nullptr) {
        const Rect view = UIRect::spaceOf(target->panel->object()).onCanvas();
        r = r.intersection(view);
    }
    return r;
}

} // namespace toad
