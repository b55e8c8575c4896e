#pragma once

#include "interface/PopupData.h"
#include "platform/core/Component.h"

#include <cstddef>
#include <deque>
#include <string>

namespace toad {

class Label;

// The message box on the object tagged "Popup": a title, a body text and an OK control.
// Messages that come while one is on screen wait their turn and are shown in the order they
// came, one per confirmation. The box is drawn by `surface`, an object below the popup that is
// shown and hidden, so the popup itself stays findable by its tag while hidden.
//
// The OK control hides `surface` and then calls okClick, which shows the next message (and with
// it the surface again) when one is waiting.
class Popup : public Component {
  public:
    Ref<Label> title_T;
    Ref<Label> description_T;
    ObjectRef surface;

    void show(const std::string& title, const std::string& description);
    // Shows the message composed by setTitle and setDesctiption.
    void show();
    void setTitle(const std::string& s) { tmp_PopupData.title = s; }
    void setDesctiption(const std::string& s) { tmp_PopupData.description = s; }
    void okClick();

    bool isDisplaying() const { return is_displaying; }
    std::size_t waitingCount() const { return q.size(); }

    void onCreate() override;

  private:
    void setSurfaceShown(bool shown) const;

    PopupData tmp_PopupData;
    std::deque<PopupData> q;
    bool is_displaying = false;
};

} // namespace toad
