#pragma once

#include "delivery/Item.h"
#include "platform/core/Component.h"

#include <optional>
#include <string>

namespace toad {

class Label;

// The line of the menu and the map that tells the player where the story stands and what to do
// next, so that a newcomer finds the first delivery without reading anything else:
//
//   Objective: Come to Qrerton
//   Next: Load the cactus water for Lork: Map, then Cargo
//
// The next step comes from what the toad carries and what lies in the current city: unload what is
// due here, else carry what is loaded (to the city the ride is aimed at first), else load what a
// task here asks for and the toad can still take, else look for a task. The controls it names are those of
// the screen it is on.
class Guide : public Component {
  public:
    Ref<Label> text;
    bool on_map = false;
    // The step of a game whose current city has never been opened (its lists are written the first
    // time the map shows it): the world's first task, from the scene data.
    std::string fresh_step;
    std::string fresh_step_RU;

    // Everything the next step is chosen from.
    struct Situation {
        ItemList cargo;
        std::optional<ItemList> cityItems; // none: the city's list was never written
        std::string city;
        std::string target;
        std::optional<int> freeKilos; // what the toad can still take; none: no limit stored yet
    };

    void Refresh();
    // The next step as shown, in the stored language.
    std::string nextStep(const Situation& here) const;

    void onStart() override { Refresh(); }
    // A language switch on the same screen shows the line in the new language.
    void onLateFrame() override;

  private:
    Situation situation() const;
    int m_shownLanguage = -1;
};

} // namespace toad
