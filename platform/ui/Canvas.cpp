/*
 * Walks an interface tree depth first from the whole canvas down, working out each object's space
 * from its parent's. Drawing and hit testing share this walk, so of the objects that catch the
 * pointer at a point, the one drawn last is the one found. Drawing makes a second pass after the
 * walk, for the padlocks of buttons that are off.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIGraphic.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(Canvas) {
    t.field("sortOrder", &Canvas::sortOrder);
}

namespace {

void visitChildren(const Object& parent, const UiSpace& parentSpace,
                   const std::function<void(Object&, const UiSpace&)>& fn) {
    for (Object* child : parent.children()) {
        // Skipping a child drops everything below it too, so this walk never reaches the
        // descendants of an inactive object or of a nested canvas.
        if (!child->activeInHierarchy() || child->getComponent<Canvas>() != nullptr) {
            continue;
        }
        const UiSpace space = UIRect::spaceIn(*child, parentSpace);
        fn(*child, space);
        visitChildren(*child, space, fn);
    }
}

bool catchesPointer(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->isActive()) {
            continue;
        }
        // `interactable` is not looked at, so a button that is off still catches the pointer and
        // keeps it from what lies beneath.
        if (dynamic_cast<const Button*>(c.get()) != nullptr ||
            dynamic_cast<const Scrollbar*>(c.get()) != nullptr) {
            return true;
        }
        if (const auto* image = dynamic_cast<const Image*>(c.get());
            image != nullptr && image->raycastTarget) {
            return true;
        }
    }
    return false;
}

// A padlock on the top right corner of a control that is off: its grey is not the only sign of it.
// The badge stands out over the corner rather than inside it, clear of a caption that runs to the
// control's edge (a long price).
void drawLock(DrawList& list, const Rect& control) {
    constexpr Color kBacking{0.12f, 0.11f, 0.15f, 0.9f};
    constexpr Color kLock{0.95f, 0.91f, 0.84f, 1};
    // A control 40 high gets a badge of 18, of which 9.9 overlap the corner and 8.1 stand out each
    // way; from about 58 high the size stays at 26.
    const float size = std::min(26.0f, control.h * 0.45f);
    const float inside = size * 0.55f;
    const Rect badge{control.max().x - inside, control.max().y - inside, size, size};
    list.addCanvasRect(badge, kBacking);
    const float bodyW = size * 0.6f, bodyH = size * 0.38f, bar = std::max(2.0f, size * 0.1f);
    const Rect body{badge.x + (size - bodyW) / 2, badge.y + size * 0.14f, bodyW, bodyH};
    list.addCanvasRect(body, kLock);
    const float shackleH = size * 0.3f, shackleX = body.x + bodyW * 0.15f, shackleW = bodyW * 0.7f;
    list.addCanvasRect({shackleX, body.max().y, bar, shackleH}, kLock);
    list.addCanvasRect({shackleX + shackleW - bar, body.max().y, bar, shackleH}, kLock);
    list.addCanvasRect({shackleX, body.max().y + shackleH - bar, shackleW, bar}, kLock);
}

} // namespace

std::vector<Canvas*> Canvas::canvasesOf(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Component* c : scene.stepList(kStepDraw)) {
        if (c->isActive()) {
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                canvases.push_back(canvas);
            }
        }
    }
    // The sort must be stable, so that canvases of equal order keep their places from the step
    // list.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::visit(const std::function<void(Object&, const UiSpace&)>& fn) const {
    visitChildren(object(), UiSpace::canvas(), fn);
}

Object* Canvas::hitTest(Vec2 canvasPoint) const {
    Object* topmost = nullptr;
    visit([&](Object& o, const UiSpace& space) {
        // There is no early stop: a later match replaces an earlier one because it is drawn above
        // it. The clip test leaves out parts of an object that are cut off from view.
        if (space.onCanvas().contains(canvasPoint) && space.shows(canvasPoint) && catchesPointer(o)) {
            topmost = &o;
        }
    });
    return topmost;
}

void Canvas::onDraw(DrawList& list) {
    list.setCanvasOrder(sortOrder);
    std::vector<UiSpace> offControls;
    visit([&](Object& o, const UiSpace& space) {
        list.setCanvasClip(space.clipped, space.clip);
        for (const auto& c : o.components()) {
            if (auto* graphic = dynamic_cast<UIGraphic*>(c.get());
                graphic != nullptr && graphic->isActive()) {
                graphic->drawUi(list, space);
            }
        }
        if (const Button* button = o.getComponent<Button>(); button != nullptr && !button->interactable) {
            // Stored by value, as the reference is to a local of the walk and ends with it.
            offControls.push_back(space);
        }
    });
    // Over the controls' own texts and pictures.
    for (const UiSpace& space : offControls) {
        // The clip is still that of the last object visited, so each padlock needs its own
        // control's again.
        list.setCanvasClip(space.clipped, space.clip);
        drawLock(list, space.onCanvas());
    }
    // Without this, the last clip would carry over to whatever is drawn into the list next.
    list.setCanvasClip(false, {});
}

} // namespace toad
