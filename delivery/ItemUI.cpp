/*
 * Shows one item in a row: the owner sets the item, then asks for a refresh, which pushes its
 * values into whichever labels and picture the scene has linked. Nothing follows later changes to
 * the item by itself.
 */
#include "delivery/ItemUI.h"

#include "interface/DeliveryTexts.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace toad {

TOAD_RECORD(namedImg) {
    t.field("name", &namedImg::name);
    t.field("img", &namedImg::img);
}

TOAD_COMPONENT(ItemUI) {
    t.field("imgs", &ItemUI::imgs);
    t.field("name_text", &ItemUI::name_text);
    t.field("weight_text", &ItemUI::weight_text);
    t.field("target_text", &ItemUI::target_text);
    t.field("img", &ItemUI::img);
    t.op("refreshTexts", &ItemUI::refreshTexts);
}

void ItemUI::refreshTexts() {
    if (name_text) {
        name_text->setText(DeliveryTexts::world(settings(), item.name.value_or("")));
    }
    if (weight_text) {
        weight_text->setText(std::to_string(item.weight) + DeliveryTexts::kKg.in(settings()));
    }
    // An item outside a task gets an empty text, which clears a target the label showed before.
    if (target_text) {
        target_text->setText(item.is_in_task ? DeliveryTexts::kTarget.in(settings()) +
                                                   DeliveryTexts::world(settings(), item.target.value_or(""))
                                             : std::string());
    }
    // The first entry of that name wins. An absent picture name matches nothing, not even an entry
    // with an empty name.
    const auto entry = std::find_if(imgs.begin(), imgs.end(), [&](const namedImg& e) {
        return item.img_name && e.name == *item.img_name;
    });
    if (entry != imgs.end()) {
        log().info("da"); // the game's fixed log line when a row finds its picture, word for word
        if (img) {
            img->picture = entry->img;
        }
    }
}

} // namespace toad
