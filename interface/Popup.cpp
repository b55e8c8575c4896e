/*
 * Shows one message at a time and queues the rest. `is_displaying` decides which: show either
 * fills the labels or appends to `q`, and okClick clears the flag and feeds the oldest waiting
 * message back through show.
 */
#include "interface/Popup.h"

#include "interface/AudioManager.h"
#include "platform/ui/Label.h"

namespace toad {

TOAD_COMPONENT(Popup) {
    t.field("title_T", &Popup::title_T);
    t.field("description_T", &Popup::description_T);
    t.field("surface", &Popup::surface);
    // The cast picks the overload without arguments, since the name alone is ambiguous.
    t.op("show", static_cast<void (Popup::*)()>(&Popup::show));
    t.op("setTitle", &Popup::setTitle);
    t.op("setDesctiption", &Popup::setDesctiption);
    t.op("okClick", &Popup::okClick);
}

void Popup::onCreate() {
    setSurfaceShown(false);
    tmp_PopupData = PopupData("", "");
    q.clear();
}

void Popup::show(const std::string& title, const std::string& description) {
    if (is_displaying) {
        q.emplace_back(title, description);
        return;
    }
    is_displaying = true;
    if (title_T) {
        title_T->setText(title);
    }
    if (description_T) {
        description_T->setText(description);
    }
    setSurfaceShown(true);
    AudioManager::playEffect("popup");
}

void Popup::show() {
    show(tmp_PopupData.title, tmp_PopupData.description);
}

void Popup::okClick() {
    // Must be cleared before show is called below, or show would put the message back at the end
    // of the queue.
    is_displaying = false;
    if (q.empty()) {
        return;
    }
    // Copied, because pop_front destroys the element it came from.
    const PopupData next = q.front();
    q.pop_front();
    show(next.title, next.description);
}

void Popup::setSurfaceShown(bool shown) const {
    if (surface) {
        surface->setActive(shown);
    }
}

} // namespace toad
