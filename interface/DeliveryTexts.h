#pragma once

#include "interface/Phrase.h"

#include <string>

namespace toad {

class Settings;

// The texts the delivery screens compose in code (row labels, popups, the objective) and the
// world's own texts they show, in English and Russian. Texts of labels that never change come from
// TextLocalization in the scene data.
class DeliveryTexts {
  public:
    static constexpr Phrase kKg{" kg", " кг"};
    static constexpr Phrase kTarget{"target: ", "цель: "};
    static constexpr Phrase kTooHeavyTitle{"Not enough place in your inventory :(",
                                           "Не хватает места в инвентаре :("};
    static constexpr Phrase kTooHeavyDescription{
        "You can upgrade your toad or use another with more place in inventory",
        "Можно улучшить жабу или взять другую, у которой больше места"};
    static constexpr Phrase kTaskDoneTitle{"Nice work, tavik!", "Отличная работа, тавик!"};
    static constexpr Phrase kTaskDone{"You have completed the task: ", "Вы выполнили задание: "};
    static constexpr Phrase kMoreReward{"For additional revard go to ",
                                        "За дополнительной наградой идите в "};
    // One item of a task delivered while the task wants more: "Water for Lork still wants 1 more
    // item: Cactus water".
    static constexpr Phrase kDeliveredTitle{"Delivered!", "Доставлено!"};
    static constexpr Phrase kStillWants{" still wants ", " ещё ждёт "};
    static constexpr Phrase kMore{" more ", " "};
    static constexpr Phrase kEarned{"And earned ", "И заработали "};
    static constexpr Phrase kUnreadableTitle{"This cargo could not be read",
                                             "Этот груз не удалось прочитать"};
    static constexpr Phrase kUnreadable{"The saved list was damaged and is kept aside as ",
                                        "Сохранённый список повреждён и отложен как "};
    static constexpr Phrase kUnreadableEnd{". The list starts empty.", ". Список начинается пустым."};
    static constexpr Phrase kItemsToDeliver{"\nItems to deliver: ", "\nПредметы для доставки: "};
    static constexpr Phrase kStoryEndTitle{"The desert thanks you", "Пустыня благодарит тебя"};
    static constexpr Phrase kStoryEnd{
        "Pepe the Frog wears his crown. The cities will keep asking for your help.",
        "Лягушонок Пепе носит свою корону. Города и дальше будут просить тебя о помощи."};
    // The guide's line on the menu and the map: the objective, then the next step and the controls
    // that lead to it.
    static constexpr Phrase kGuideObjective{"Objective: ", "Цель: "};
    static constexpr Phrase kGuideNext{"Next: ", "Дальше: "};
    static constexpr Phrase kGuideUnload{"Unload {item} here", "Выгрузи {item} здесь"};
    static constexpr Phrase kGuideBring{"Bring {item} to {city}", "Отвези {item} в город {city}"};
    static constexpr Phrase kGuideLoad{"Load {item} for {city}", "Погрузи {item} для города {city}"};
    static constexpr Phrase kGuideFindTask{"Find a task", "Найди задание"};
    static constexpr Phrase kGuideViaMapToCargo{": Map, then Cargo", ": Карта, затем Груз"};
    static constexpr Phrase kGuideViaCargo{": Cargo", ": Груз"};
    static constexpr Phrase kGuideViaPlay{": PLAY", ": ИГРАТЬ"};
    static constexpr Phrase kGuideViaRide{": Ride!", ": В путь!"};
    static constexpr Phrase kGuideViaMapToWay{": Map, pick the way there, then Ride!",
                                              ": Карта, выбери путь туда, затем В путь!"};
    static constexpr Phrase kGuideViaWay{": pick the way there, then Ride!",
                                         ": выбери путь туда, затем В путь!"};
    static constexpr Phrase kGuideViaMapToTasks{": Map, then Tasks", ": Карта, затем Задания"};
    static constexpr Phrase kGuideViaTasks{": Tasks", ": Задания"};
    static constexpr Phrase kObjective{"Your current objective: ", "Ваша текущая цель: "};

    // A text of the world as the game stores it, in English (an objective, a city, an item, a task's
    // name or description), in the stored language; a text the table does not know is shown as it
    // is stored. Only what the player sees is translated: files, flags and events keep the English.
    static std::string world(const Settings& settings, const std::string& stored);
};

} // namespace toad
