// The run scene in English and Russian: the first launch, the stored language, the menu's
// language control and the choice kept across restarts.

#include "interface/RandomTextSelector.h"
#include "interface/TextLocalization.h"
#include "platform/core/Scene.h"
#include "platform/files/GameFiles.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/DumpedScene.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace toad {
namespace {

using nlohmann::json;
using testing::DumpedScene;
using testing::runToad;
using testing::storedInt;
using testing::TempFolder;
using testing::TestEngine;

// Checks which language the run scene speaks, both through the real executable with a dumped scene
// and in-process with TestEngine. Each row of the table ties a label's id to its text in both
// languages, and the tests look labels up by that id. The state behind it all is the stored
// setting "Language": 1 gives Russian, while 0, 2 or nothing stored gives English. Launches that
// share a data folder share that setting, which is how a choice is followed across restarts. The
// last test checks the fonts instead, decoding the Russian texts into code points and asking for a
// glyph for each.
struct Translated {
    const char* id;
    const char* english;
    const char* russian;
};

// Labels of the menu, the HUD, the death screen, the popup and the wind hint.
const Translated kLabels[] = {
    {"titleLabel", "TOAD DUNES", "ЖАБЬИ ДЮНЫ"},
    {"playText", "PLAY", "ИГРАТЬ"},
    {"levelTitle", "TOAD LEVEL", "УРОВЕНЬ ЖАБЫ"},
    {"scoreCaption", "SCORE", "ОЧКИ"},
    {"speedCaption", "SPEED", "СКОРОСТЬ"},
    {"jumpText", "JUMP", "ПРЫГ"},
    {"deathTitle", "OUT OF LIVES", "ЖИЗНИ КОНЧИЛИСЬ"},
    {"restartText", "RESTART", "ЗАНОВО"},
    {"popupOkText", "OK", "ОК"},
    {"windHintCloseText", "Got it", "Понятно"},
};

// Every label of the dump that carries a TextLocalization shows the form the language asks for.
void expectEveryLocalizedLabelIn(const DumpedScene& dump, const char* language) {
    for (const json* o : dump.everyObject()) {
        const json* label = DumpedScene::componentFields(*o, "Label");
        const json* localization = DumpedScene::componentFields(*o, "TextLocalization");
        // An object with only one of the two components is passed over, so a label whose text is
        // not localized never counts as a mismatch.
        if (label != nullptr && localization != nullptr) {
            // The language is used as a field name, "EN" or "RU", and must match the dump exactly:
            // operator[] on a const json may not be asked for a key that is absent.
            EXPECT_EQ((*label)["text"], (*localization)[language]) << o->value("name", "");
        }
    }
}

// Launches the executable for 20 frames and reads the scene it ends in, so a tap has to come early
// enough to take effect by then. The data folder lies under `dir` and is not cleared: calling this
// again with the same `dir` is a restart with the settings kept, while scene.json is read anew.
DumpedScene headlessDump(const std::filesystem::path& dir, const std::string& input = "") {
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "20",
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--dump-scene",
                                  (dir / "scene.json").string()};
    if (!input.empty()) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the game starts.
        std::ofstream(dir / "input.txt") << input;
        args.insert(args.end(), {"--input", (dir / "input.txt").string()});
    }
    const auto run = runToad(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return DumpedScene::read(dir / "scene.json");
}

TEST(LanguagePlaythrough, AFirstLaunchIsInEnglishAndStoresIt) {
    TempFolder dir;
    const DumpedScene dump = headlessDump(dir.path());
    EXPECT_EQ(storedInt(dir.path() / "data" / "settings.db", "Language"), 0);
    for (const auto& label : kLabels) {
        EXPECT_EQ(dump.labelText(label.id), label.english) << label.id;
    }
}

// Every screen of the run scene shown, with the language stored before the scene loads.
TEST(LanguagePlaythrough, OnlyAStoredOneShowsRussianOnEveryScreen) {
    // Nothing stored, both known languages, and 2, which is neither and has to fall back to
    // English.
    const std::optional<int> stored[] = {std::nullopt, 0, 1, 2};
    for (const auto& language : stored) {
        TempFolder data;
        if (language) {
            // This engine lives only for this statement. It is gone before the next one opens the
            // same folder, and the scene there must load with the value already stored.
            TestEngine(1, data.path()).settings().setInt("Language", *language);
        }
        TestEngine t(1, data.path());
        t.loadScene("Main");
        t.step();
        t.component<Button>("PlayButton").tap();
        for (const char* screen : {"deathScreen", "popupPanel", "windHintPanel"}) {
            t.object(screen).setActive(true);
        }
        t.step();
        // An empty optional compares unequal to 1, so the case with nothing stored expects English
        // without a check of its own.
        const bool russian = language == 1;
        for (const auto& label : kLabels) {
            EXPECT_EQ(t.component<Label>(label.id).text, russian ? label.russian : label.english)
                << label.id << " with Language " << language.value_or(-1);
        }
        const std::string tagline = t.component<Label>("subtitleLabel").text;
        // An empty tagline holds no Cyrillic byte either and would pass for an English one below.
        EXPECT_FALSE(tagline.empty());
        // Russian is written in Cyrillic, whose letters all take two bytes in UTF-8 and start with 0xD0 or
        // 0xD1.
        EXPECT_EQ(tagline.find('\xD0') != std::string::npos || tagline.find('\xD1') != std::string::npos,
                  russian)
            << tagline;
    }
}

TEST(LanguagePlaythrough, TheMenusLanguageControlSwitchesAtOnceAndTheChoiceOutlastsARestart) {
    TempFolder dir;
    const auto database = dir.path() / "data" / "settings.db";
    DumpedScene dump = headlessDump(dir.path(), "5 tap RussianButton\n");
    EXPECT_EQ(storedInt(database, "Language"), 1);
    EXPECT_EQ(dump.labelText("titleLabel"), "ЖАБЬИ ДЮНЫ");
    EXPECT_EQ(dump.labelText("russianButtonText"), "✓ Русский");
    expectEveryLocalizedLabelIn(dump, "RU"); // hidden ones and every screen's too

    // This launch has no input, so a Russian title can come only from the setting the launch
    // before it stored.
    dump = headlessDump(dir.path());
    EXPECT_EQ(dump.labelText("titleLabel"), "ЖАБЬИ ДЮНЫ");

    dump = headlessDump(dir.path(), "5 tap EnglishButton\n");
    EXPECT_EQ(storedInt(database, "Language"), 0);
    EXPECT_EQ(dump.labelText("titleLabel"), "TOAD DUNES");
    EXPECT_EQ(dump.labelText("englishButtonText"), "✓ English");
    expectEveryLocalizedLabelIn(dump, "EN");
}

// The code points of a UTF-8 text.
std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. Each following byte then adds six bits. For Ж, bytes D0 96, the lead gives 0x10,
        // shifted to 0x400, and 0x16 from the second byte makes U+0416.
        std::uint32_t point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        // A sequence cut off by the end of the text stops here instead of reading past it.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            point = point << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// Every letter of every Russian text of the run scene has its own glyph in both of the game's fonts,
// so none is drawn as an empty box.
TEST(LanguagePlaythrough, TheFontsDrawEveryLetterOfTheRussianTexts) {
    TestEngine t;
    t.loadScene("Main");
    std::vector<std::string> russian;
    t.scene().forEachComponent(true, [&](Component& c) {
        if (auto* localization = dynamic_cast<TextLocalization*>(&c)) {
            russian.push_back(localization->RU);
        } else if (auto* selector = dynamic_cast<RandomTextSelector*>(&c)) {
            russian.insert(russian.end(), selector->variationsRU.begin(), selector->variationsRU.end());
        }
    });
    // Guards the loops below, which would pass without checking a glyph if the scene yielded no
    // texts.
    ASSERT_GT(russian.size(), 15u);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const auto path = GameFiles::besideExecutable().fonts() / file;
        TTF_Font* font = TTF_OpenFont(path.c_str(), 20);
        ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
        for (const auto& text : russian) {
            for (std::uint32_t point : codePoints(text)) {
                // A line break is laid out, not drawn, so the fonts need no glyph for it.
                if (point != '\n') {
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
                        << file << " lacks U+" << std::hex << point;
                }
            }
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

} // namespace
} // namespace toad
