/*
 * Builds the two-line hint of objective and next step. A refresh reads the stored objective,
 * gathers the cities, the cargo, the free weight and the current city's items into one snapshot,
 * and picks the step from that snapshot alone. The text is built again only when the stored
 * language changes or a refresh is asked for, so code that changes cargo or objective on the same
 * screen has to call for one.
 */
#include "delivery/Guide.h"

#include "delivery/ItemsListUtility.h"
#include "delivery/Objective.h"
#include "delivery/WeightList.h"
#include "interface/DeliveryTexts.h"
#include "interface/DisplayLanguage.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"
#include "state/WorldCities.h"

#include <cctype>

namespace toad {

TOAD_COMPONENT(Guide) {
    t.field("text", &Guide::text);
    t.field("on_map", &Guide::on_map);
    t.field("fresh_step", &Guide::fresh_step);
    t.field("fresh_step_RU", &Guide::fresh_step_RU);
    t.op("Refresh", &Guide::Refresh);
}

namespace {

std::string valueOf(const std::optional<std::string>& s) {
    return s.value_or("");
}

// The first match in list order wins; null entries and items outside a task are passed over. The
// result points into `items`, so the list must outlive it.
const Item* firstOf(const ItemList& items, auto&& wanted) {
    for (const std::optional<Item>& item : items) {
        if (item && item->is_in_task && wanted(*item)) {
            return &*item;
        }
    }
    return nullptr;
}

// "Cactus water" reads "the cactus water" inside an English sentence; Russian quotes the name.
std::string itemInSentence(const Settings& s, const Item& item) {
    std::string name = DeliveryTexts::world(s, valueOf(item.name));
    if (DisplayLanguage::isRussian(s)) {
        return "«" + name + "»";
    }
    if (!name.empty()) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes outside ASCII can have.
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return "the " + name;
}

// Replaces "{item}" and "{city}" in the phrase in the stored language.
std::string compose(const Settings& s, Phrase phrase, const std::string& item, const std::string& city) {
    std::string shown = phrase.in(s);
    for (const auto& [mark, value] : {std::pair{"{item}", item}, std::pair{"{city}", city}}) {
        if (const auto at = shown.find(mark); at != std::string::npos) {
            shown.replace(at, std::string_view(mark).size(), value);
        }
    }
    return shown;
}

} // namespace

// The cases run from most to least urgent and the first that fits returns. In Zing, with cargo for
// Lork and then Nand and the ride aimed at Nand, nothing is due here, so the Nand item is named
// although Lork's comes first in the list.
std::string Guide::nextStep(const Situation& here) const {
    const Settings& s = settings();
    auto step = [&](Phrase what, const Item* item, const std::string& city, Phrase menuWay, Phrase mapWay) {
        return compose(s, what, item ? itemInSentence(s, *item) : "", DeliveryTexts::world(s, city)) +
               (on_map ? mapWay : menuWay).in(s);
    };
    if (const Item* due =
            firstOf(here.cargo, [&](const Item& i) { return valueOf(i.target) == here.city; })) {
        return step(DeliveryTexts::kGuideUnload, due, here.city, DeliveryTexts::kGuideViaMapToCargo,
                    DeliveryTexts::kGuideViaCargo);
    }
    const Item* aimed = firstOf(here.cargo, [&](const Item& i) { return valueOf(i.target) == here.target; });
    if (aimed != nullptr) {
        return step(DeliveryTexts::kGuideBring, aimed, here.target, DeliveryTexts::kGuideViaPlay,
                    DeliveryTexts::kGuideViaRide);
    }
    if (const Item* carried = firstOf(here.cargo, [](const Item&) { return true; })) {
        return step(DeliveryTexts::kGuideBring, carried, valueOf(carried->target),
                    DeliveryTexts::kGuideViaMapToWay, DeliveryTexts::kGuideViaWay);
    }
    // Without a list there is nothing to search, so the scene's own step stands in; if that text
    // is empty, control falls through to the advice to find a task.
    if (!here.cityItems) {
        const std::string& fresh = DisplayLanguage::isRussian(s) ? fresh_step_RU : fresh_step;
        if (!fresh.empty()) {
            // With 5 kilograms free, an item of 10 is skipped and a later one of 5 is taken. With
            // no stored limit the first task item is taken.
            return fresh;
        }
    } else if (const Item* waiting = firstOf(*here.cityItems, [&](const Item& i) {
                   return !here.freeKilos || i.weight <= *here.freeKilos;
               })) {
        return step(DeliveryTexts::kGuideLoad, waiting, valueOf(waiting->target),
                    DeliveryTexts::kGuideViaMapToCargo, DeliveryTexts::kGuideViaCargo);
    }
    return step(DeliveryTexts::kGuideFindTask, nullptr, "", DeliveryTexts::kGuideViaMapToTasks,
                DeliveryTexts::kGuideViaTasks);
}

void Guide::Refresh() {
    const Settings& s = settings();
    // Remembered before the label check: otherwise a guide without a label would refresh on every
    // frame.
    m_shownLanguage = keys::language.get(s);
    if (!text) {
        return;
    }
    const std::string objective =
        keys::currentObjective.exists(s) ? keys::currentObjective.get(s) : std::string(Objective::kFirst);
    text->setText(DeliveryTexts::kGuideObjective.in(s) + DeliveryTexts::world(s, objective) + "\n" +
                  DeliveryTexts::kGuideNext.in(s) + nextStep(situation()));
}

void Guide::onLateFrame() {
    if (keys::language.get(settings()) != m_shownLanguage) {
        Refresh();
    }
}

Guide::Situation Guide::situation() const {
    const Settings& s = settings();
    Situation here;
    here.city = WorldCities::current(s, log());
    here.target = WorldCities::target(s, log());
    here.cargo = ItemsListUtility::loadList(dataFolder(), log(), WeightList::kCargoList).list;
    if (keys::maxWeight.exists(s)) {
        here.freeKilos = keys::maxWeight.get(s) - ItemsListUtility::calcTotalWeight(here.cargo);
    }
    ListLoad<ItemList> cityItems = ItemsListUtility::loadList(dataFolder(), log(), here.city);
    // A list that exists but was refused or could not be read arrives empty, not absent, so it
    // leads to the find-a-task step and not to the fresh one.
    if (cityItems.status != ListLoadStatus::NoFile) {
        here.cityItems = std::move(cityItems.list);
    }
    return here;
}

} // namespace toad
