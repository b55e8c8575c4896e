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
        if (space.onCanvas().contains(canvasPoint) && space.shows(canvasPoint) && catchesPointer(o)) {
            topmost = &o;
        }
    });
    return topmost;
}

void Canvas::onDraw(DrawList& list) {
    list.setCanvasOrder(sortOrder);
    visit([&](Object& o, const UiSpace& space) {
        list.setCanvasClip(space.clipped, space.clip);
        for (const auto& c : o.components()) {
            if (auto* graphic = dynamic_cast<UIGraphic*>(c.get());
                graphic != nullptr && graphic->isActive()) {
                graphic->drawUi(list, space);
            }
        }
    });
    list.setCanvasClip(false, {});
}

} // namespace toad
