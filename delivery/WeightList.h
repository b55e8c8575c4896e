#pragma once

#include "delivery/Item.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace toad {

class CarryItem;
class CoinCollector;
class Label;
class Popup;

// The cargo screen: the toad's cargo ("ZhabkaItems", the first list) beside the items lying in the
// current city (the second list), each as rows of CarryItem. The toad carries at most
// `max_weight_first` kg; both lists are saved after every move.
class WeightList : public Component {
  public:
    static constexpr const char* kCargoList = "ZhabkaItems";
    static constexpr float kRowStep = 110;
    static constexpr const char* kUnloadVerb = "Unload:";
    static constexpr const char* kLoadVerb = "Load:";

    int max_weight_first = 0;
    int cur_weight_first = 0;
    int max_weight_second = 0;
    Color color_ok{1, 1, 1, 1};
    Color color_bad{1, 0.3f, 0.3f, 1};
    ObjectRef content_first;
    ObjectRef content_second;
    ObjectRef example_first;
    ObjectRef example_second;
    std::vector<ObjectRef> list_first;
    std::vector<ObjectRef> list_second;
    Ref<Label> weight_obj_first;
    Ref<Label> weight_obj_second;
    Ref<CoinCollector> collector;

    // A visible copy of `example` under `parent`, appended to the first or the second list.
    // `offset` is kept for the scene data's sake; updateItemsPositions places the rows.
    Object* addItem(Object* parent, const Object* example, bool is_first, float offset = kRowStep);
    Object* CreateFirst();
    Object* CreateSecond();
    void CreateFirstNORET() { CreateFirst(); }
    void CreateSecondNORET() { CreateSecond(); }
    void setProperties(CarryItem& obj, const Item& item);
    // A new row of the first (the toad's) or the second (the city's) list showing `item`.
    void addRow(bool first, const Item& item);
    void updateItemsPositions();
    void saveAll();
    void saveFirst(std::string name);
    void saveSecond(std::string name);
    void loadFirst(std::string name);
    void loadSecond(std::string name);
    void toMap();

    // Takes a row out of its list and removes it from the scene.
    void dropRow(Object& row);
    // Shows a message on the popup of the object tagged "Popup".
    void showPopup(const std::string& title, const std::string& description) const;
    // The exact weight of the cargo's rows, whatever their stored weights: the carrying limit is
    // checked against it (cur_weight_first stops at the edges of the int range).
    std::int64_t cargoWeight() const;
    // Where deliveries are due, and whose items the second list shows.
    std::string currentCity() const;
    // Both lists were read, so a move can save them.
    bool savable() const { return m_firstSavable && m_secondSavable; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    struct Loaded {
        std::vector<Item> items;
        // false: the file cannot be read now, or a damaged one could not be moved aside: it is
        // never written, and no move is made
        bool savable = true;
    };
    Loaded loadRows(const std::string& name, bool createWhenMissing);
    void fill(std::vector<ObjectRef>& rows, bool first, const std::vector<Item>& items);
    void saveRows(const std::vector<ObjectRef>& rows, const std::string& name) const;
    // Places the rows, names each row's control for automation ("<verb><item name>#<place>") and
    // returns their total weight.
    std::int64_t layOut(const std::vector<ObjectRef>& rows, const ObjectRef& content,
                        const std::string& verb) const;
    void showWeight(const Ref<Label>& label, std::int64_t weight, int limit) const;

    std::string m_city; // read once: the list shown is saved under the same name

    // What the rows and the totals were last laid out from: they are laid out again only when
    // it changes, not every frame.
    struct LaidOut {
        std::vector<const Object*> first, second;
        std::uint64_t items = 0; // bumped whenever a row is given its item
        float rowWidth = 0;
        int maxFirst = 0, maxSecond = 0;
        bool operator==(const LaidOut&) const = default;
    };
    LaidOut currentLayout() const;
    LaidOut m_laidOut;
    std::uint64_t m_itemsVersion = 0;
    bool m_everLaidOut = false;

    bool m_firstSavable = true;
    bool m_secondSavable = true;
    std::vector<std::string> m_keptAside; // damaged lists met at set-up, shown when the screen starts
};

} // namespace toad
