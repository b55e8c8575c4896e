#pragma once

#include "platform/core/Component.h"

namespace toad {

class Label;

// Keeps one label showing another's text: every frame the text of `from` goes into `to`.
class CopyText : public Component {
  public:
    Ref<Label> from;
    Ref<Label> to;

    void onFrame() override;
};

} // namespace toad
