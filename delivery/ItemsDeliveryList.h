#pragma once

#include "delivery/Item.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class Path;

// The route view: a row for each item of a list file that belongs to a task, and a route from
// the current city's marker to the marker of each such item's target city.
class ItemsDeliveryList : public Component {
  public:
    std::string inventory_name = "ZhabkaItems";
    ObjectRef example; // the row template
    ObjectRef parent;  // the scrollable content that receives the rows
    Ref<Path> path;
    float offset = 60;
    std::vector<ObjectRef> list_items;
    ObjectRef to_disable; // hidden when there is nothing to show

    void onStart() override;
    void onFrame() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    void addRow(const Item& item);
    void addRoute(const Item& item);
    void hideWhenEmpty();
};

} // namespace toad
