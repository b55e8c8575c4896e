#pragma once

#include "delivery/Item.h"
#include "delivery/namedImg.h"
#include "platform/core/Component.h"

#include <vector>

namespace toad {

class Image;
class Label;

// The display of one item row: name, weight, target and picture. Used by the cargo screen's rows
// and the route view's.
class ItemUI : public Component {
  public:
    std::vector<namedImg> imgs; // the picture table, by img_name
    Item item;
    Ref<Label> name_text;
    Ref<Label> weight_text;
    Ref<Label> target_text;
    Ref<Image> img;

    // Fills the labels and the picture from `item`; a picture name the table lacks leaves the
    // picture as it was.
    void refreshTexts();
};

} // namespace toad
