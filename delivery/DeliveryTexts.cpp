/*
 * Chooses between the English and Russian wording by the stored language number; a stored
 * objective is its English sentence, which doubles as the key to its translation.
 */
#include "delivery/DeliveryTexts.h"

#include "state/SettingsKeys.h"

#include <array>

namespace toad {

namespace {

constexpr int kRussian = 1;

// The English text must equal the stored sentence exactly, or the translation is not found.
constexpr std::array<DeliveryTexts::Phrase, 3> kObjectives = {{
    {"Come to Qrerton", "Доберись до Крертона"},
    {"Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork",
     "Помоги друзьям лягушонка Пепе в городах: Зинг, Биг Флоппа, Фларк, Нанд и Злорк"},
    {"Return to Pepe the Frog", "Вернись к лягушонку Пепе"},
}};

} // namespace

std::string DeliveryTexts::say(const Settings& settings, Phrase phrase) {
    return std::string(keys::language.get(settings) == kRussian ? phrase.ru : phrase.en);
}

std::string DeliveryTexts::objective(const Settings& settings, const std::string& stored) {
    for (const Phrase& known : kObjectives) {
        if (known.en == stored) {
            return say(settings, known);
        }
    }
    // An unlisted objective is shown as stored, in either language.
    return stored;
}

} // namespace toad
