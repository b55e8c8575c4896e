/*
 * Translates the world's stored texts, such as objectives, cities, items and tasks, through one
 * table that pairs each English phrase with its Russian form. The stored English text is itself
 * the key. A lookup walks the table from the top, hands the settings to the matching pair to get
 * the wording, and gives the stored text back when nothing matches. The table is constant and the
 * lookup keeps no state of its own between calls.
 */
#include "interface/DeliveryTexts.h"

namespace toad {

namespace {

// What the world's data says, as it is stored (list files, the objective), and its Russian form.
constexpr Phrase kWorld[] = {
    // The story's objectives.
    {"Come to Qrerton", "Доберись до Крертона"},
    {"Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork",
     "Помоги друзьям лягушонка Пепе в городах: Зинг, Биг Флоппа, Фларк, Нанд и Злорк"},
    {"Return to Pepe the Frog", "Вернись к лягушонку Пепе"},
    {"Deliver what the cities ask", "Доставляй то, что просят города"},
    // Cities.
    {"Da", "Да"},
    {"Lork", "Лорк"},
    {"Zing", "Зинг"},
    {"Qrerton", "Крертон"},
    {"Big Floppa", "Биг Флоппа"},
    {"Flark", "Фларк"},
    {"Nand", "Нанд"},
    {"Zlork", "Злорк"},
    // Items.
    {"Cactus water", "Кактусовая вода"},
    {"Sand pearls", "Песчаный жемчуг"},
    {"Old map", "Старая карта"},
    {"Melon", "Дыня"},
    {"Lantern", "Фонарь"},
    {"Copper pot", "Медный котёл"},
    {"Silk scarf", "Шёлковый шарф"},
    {"Spice jar", "Баночка специй"},
    {"Drum", "Барабан"},
    {"Telescope", "Телескоп"},
    {"Tea box", "Коробка чая"},
    {"Clay jug", "Глиняный кувшин"},
    {"Golden crown", "Золотая корона"},
    // Tasks and what they ask.
    {"Water for Lork", "Вода для Лорка"},
    {"Lork's well is dry. Bring them two bottles of cactus water.",
     "Колодец Лорка пересох. Привези им две бутылки кактусовой воды."},
    {"Letter to Zing", "Письмо в Зинг"},
    {"Take this old map to the cartographer of Zing.", "Отнеси эту старую карту картографу Зинга."},
    {"Pots for Qrerton", "Котёл для Крертона"},
    {"Qrerton's cooks need a new copper pot.", "Поварам Крертона нужен новый медный котёл."},
    {"Spices for Flark", "Специи для Фларка"},
    {"Flark's market is out of spices.", "На рынке Фларка кончились специи."},
    {"Pearls for Big Floppa", "Жемчуг для Биг Флоппы"},
    {"Big Floppa collects pearls. Bring one.", "Биг Флоппа собирает жемчуг. Привези одну жемчужину."},
    {"Help my friends", "Помоги моим друзьям"},
    {"Pepe the Frog asks you to bring a gift to each of his five friends.",
     "Лягушонок Пепе просит отнести подарок каждому из пяти его друзей."},
    {"Gift for Zing", "Подарок для Зинга"},
    {"Gift for Big Floppa", "Подарок для Биг Флоппы"},
    {"Gift for Flark", "Подарок для Фларка"},
    {"Gift for Nand", "Подарок для Нанда"},
    {"Gift for Zlork", "Подарок для Злорка"},
    {"A gift from Pepe the Frog for his friend in Zing", "Подарок от лягушонка Пепе его другу в Зинге"},
    {"A gift from Pepe the Frog for his friend in Big Floppa",
     "Подарок от лягушонка Пепе его другу в Биг Флоппе"},
    {"A gift from Pepe the Frog for his friend in Flark", "Подарок от лягушонка Пепе его другу во Фларке"},
    {"A gift from Pepe the Frog for his friend in Nand", "Подарок от лягушонка Пепе его другу в Нанде"},
    {"A gift from Pepe the Frog for his friend in Zlork", "Подарок от лягушонка Пепе его другу в Злорке"},
    {"A drum for Zing", "Барабан для Зинга"},
    {"Zing's festival needs a drum.", "Празднику в Зинге нужен барабан."},
    {"Stars for Zlork", "Звёзды для Злорка"},
    {"Zlork's astronomer asked for a telescope.", "Астроном Злорка попросил телескоп."},
    {"Spices for Qrerton", "Специи для Крертона"},
    {"Pepe the Frog loves spicy food.", "Лягушонок Пепе любит острую еду."},
    {"Jugs for Nand", "Кувшины для Нанда"},
    {"Nand needs jugs for the rainy season.", "Нанду нужны кувшины к сезону дождей."},
    // The story's last task.
    {"A crown for Pepe", "Корона для Пепе"},
    {"Pepe the Frog's friends are happy. Bring him the golden crown.",
     "Друзья лягушонка Пепе счастливы. Принеси ему золотую корону."},
    // The trade that goes on after the story, a pool for each city.
    {"Melons for Lork", "Дыни для Лорка"},
    {"Lork's market wants melons.", "Рынку Лорка нужны дыни."},
    {"Tea for Zing", "Чай для Зинга"},
    {"The tea house of Zing has run dry.", "В чайной Зинга кончился чай."},
    {"Pots for Da", "Котёл для Да"},
    {"Da's kitchen needs a copper pot.", "Кухне Да нужен медный котёл."},
    {"Spice for Qrerton", "Пряность для Крертона"},
    {"Qrerton's cooks ask for more spice.", "Повара Крертона просят ещё специй."},
    {"Pearls for Da", "Жемчуг для Да"},
    {"A jeweller in Da pays well for pearls.", "Ювелир в Да хорошо платит за жемчуг."},
    {"Maps for Big Floppa", "Карта для Биг Флоппы"},
    {"Big Floppa's guides need an old map.", "Проводникам Биг Флоппы нужна старая карта."},
    {"Drums for Nand", "Барабан для Нанда"},
    {"Nand's dancers want a drum.", "Танцорам Нанда нужен барабан."},
    {"A telescope for Lork", "Телескоп для Лорка"},
    {"Lork's watchman wants to see far.", "Дозорный Лорка хочет видеть далеко."},
    {"Scarves for Qrerton", "Шарф для Крертона"},
    {"The sun is hard in Qrerton. Bring a silk scarf.", "В Крертоне жаркое солнце. Привези шёлковый шарф."},
    {"Pearls back to Zing", "Жемчуг обратно в Зинг"},
    {"Zing wants its pearls back.", "Зинг хочет вернуть свой жемчуг."},
    {"Lanterns for Lork", "Фонарь для Лорка"},
    {"Lork's nights are long and dark.", "Ночи в Лорке длинные и тёмные."},
    {"Scarves for Zlork", "Шарф для Злорка"},
    {"Zlork's winds call for a silk scarf.", "Ветрам Злорка нужен шёлковый шарф."},
    {"Spice for Zlork", "Пряность для Злорка"},
    {"Zlork's soup has no taste without spice.", "Суп в Злорке без специй безвкусный."},
    {"Jugs for Qrerton", "Кувшин для Крертона"},
    {"Qrerton's well needs a clay jug.", "Колодцу Крертона нужен глиняный кувшин."},
    {"Jugs for Flark", "Кувшин для Фларка"},
    {"Flark's potters sold their last jug.", "Гончары Фларка продали последний кувшин."},
    {"Water for Nand", "Вода для Нанда"},
    {"Nand is thirsty. Bring two bottles of cactus water.",
     "Нанду хочется пить. Привези две бутылки кактусовой воды."},
};

} // namespace

// The text has to be a whole entry: one put together from several phrases, such as an item and a
// city joined by a space, matches none of them and comes back as it went in. Changing an English
// wording in the world's data therefore needs the same change in the table, and the reverse, or
// the phrase shows as stored even where Russian is wanted. The stored text is not altered, so it
// can go on serving as the key for later lookups.
std::string DeliveryTexts::world(const Settings& settings, const std::string& stored) {
    // Entries are tried in table order and the first match ends the search, so a second entry with
    // the same English would never be reached. The order matters for nothing else, which leaves
    // entries free to be grouped by subject.
    for (const Phrase& known : kWorld) {
        // The comparison is exact, down to case, spaces and the final full stop. Spices for
        // Qrerton and Spice for Qrerton differ by one letter and are separate entries with
        // different Russian, Специи для Крертона and Пряность для Крертона; melon in lower case
        // would miss the entry Melon.
        if (known.en == stored) {
            // Nothing is cached here: the pair is asked again, with the settings passed in, at
            // each call.
            return known.in(settings);
        }
    }
    // An unknown text is not treated as an error: a new city or task without an entry still shows
    // the name it is stored under. An empty text also ends here, as no entry has an empty English
    // side.
    return stored;
}

} // namespace toad
