// Cities on the map: first visits and their files, the target choice, travel and the zoom.

#include "delivery/City.h"
#include "delivery/ImgLine.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/MapU.h"
#include "delivery/Zoomer.h"
#include "platform/files/DataFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldText.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scrollbar.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// Four cities in a row of links, Da - Lork - Zing - Nand, with Lork 1.3 from Da. Da has two default
// items and two tasks: T spawns its items R and S, the other does not. Nand is linked to nobody.
std::string mapScene(const std::string& dNeighbours = "[]") {
    // dNeighbours is pasted into the JSON as it stands, so it has to be an array with its
    // brackets, such as ["@Lork"]. The positions feed the expected distances: Da to Lork is 1.3
    // units, shown as 65 m., and Lork to Zing is 2 units, shown as 100 m. Lork's count starts as
    // "stale" so that a test can tell a cleared text from one that was never touched.
    return R"({"objects": [
    {"id": "camera", "components": [{"type": "Camera", "fields": {"size": 4}},
                                    {"type": "Zoomer", "fields": {"min": 2, "max": 6, "sb": "@zoom", "cam": "@camera"}}]},
    {"id": "map", "children": [
      {"id": "Da", "position": [0, 0], "components": [
        {"type": "City", "fields": {"connected": ["@Lork"], "tasks_count_text": "@countA",
          "default_items": [{"name": "P", "weight": 3}, {"name": "Q", "weight": 4}],
          "default_tasks": [
            {"task_name": "T", "from": "Da", "target": "Lork", "revard": 10,
             "items": [{"name": "R", "weight": 1}, {"name": "S", "weight": 2}]},
            {"task_name": "Hidden", "from": "Da", "target": "Zing", "not_spawn": true, "type": "do_tasks",
             "tasks_left": 2, "items": [{"name": "Ghost", "weight": 9}]}]}}],
        "children": [{"id": "countA", "components": [{"type": "WorldText"}]}]},
      {"id": "Lork", "position": [1.3, 0], "components": [
        {"type": "City", "fields": {"connected": ["@Da", "@Zing"], "tasks_count_text": "@countB"}}],
        "children": [{"id": "countB", "components": [{"type": "WorldText", "fields": {"text": "stale"}}]}]},
      {"id": "Zing", "position": [1.3, 2], "components": [{"type": "City", "fields": {"connected": ["@Lork"]}}]},
      {"id": "Nand", "position": [5, 5], "components": [{"type": "City", "fields": {"connected": )" +
           dNeighbours + R"(}}]}]},
    {"id": "marker", "tag": "MapU", "components": [
      {"type": "MapU", "fields": {"distance_text": "@distance", "map": "@map", "cur_city_offset": 0.5}},
      {"type": "ImgLine", "fields": {"from": "@marker", "obj": "@line"}}],
      "children": [{"id": "line"}]},
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "distance", "components": [{"type": "UIRect"}, {"type": "Label"}]},
      {"id": "zoom", "components": [{"type": "UIRect"}, {"type": "Scrollbar", "fields": {"value": 0.25}}]}]}]})";
}

// Tests set the stored city names, load the scene, then compare the live components with the
// settings and the saved files. Opening twice in one test plays a later visit, since the files of
// the first visit stay in the data folder.
class CityMap : public ::testing::Test {
  protected:
    // The names go into the settings before the load, because the cities on the marker are picked
    // from them while the scene loads; several tests check the result without running a frame.
    // Nothing checks the names here, so a test can pass an empty or unknown one.
    void open(const std::string& current, const std::string& target, const std::string& scene = mapScene()) {
        keys::currentCity.set(t.settings(), current);
        keys::targetCity.set(t.settings(), target);
        t.load(scene, "Map");
    }
    // Looked up afresh on each call, so after a second open the reference belongs to the newly
    // loaded scene.
    City& city(const char* id) { return t.component<City>(id); }
    MapU& marker() { return t.component<MapU>("marker"); }
    std::string distanceShown() { return t.component<Label>("distance").text; }
    // Hands back the list without its load status, so a test has to compare contents to know that
    // the file was read.
    ItemList savedItems(const std::string& name) {
        return ItemsListUtility::loadList(folder, log, name).list;
    }
    // A city's tasks lie beside its items under the same name with "_tasks" added: Da uses Da.save
    // and Da_tasks.save.
    TaskDataList savedTasks(const std::string& name) {
        return ItemsListUtility::loadTaskList(folder, log, name + "_tasks").list;
    }
    // Gives "P,Q" for two items, with "?" for an absent name. Entries are dereferenced unchecked,
    // so the list must hold no null entry.
    std::string names(const ItemList& items) {
        std::string joined;
        for (const auto& item : items) {
            joined += (joined.empty() ? "" : ",") + item->name.value_or("?");
        }
        return joined;
    }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on the
    // disk before the next open looks for them.
    void writeFile(const std::string& fileName, const std::string& bytes) {
        t.engine().flush(); // the game's own saves reach the disk first, as at a scene load
        std::ofstream(t.dataDir() / fileName, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a match with the expected bytes
    // also proves that the file exists.
    std::string readFile(const std::string& fileName) {
        std::ifstream in(t.dataDir() / fileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Must stay above folder: members are built in order of declaration, and folder is bound to a
    // part of this engine.
    TestEngine t;
    const DataFolder& folder = t.engine().dataFolder(); // sees the saves still on their way to the disk
    Log log;
};

// P and Q are the city's own items and stay unmarked. R and S are copied out of task T and take
// its name, origin and destination, which is how they are later told from ordinary cargo. Ghost
// belongs to the not-spawning task, so it appears in the saved task but not among the city's
// items.
TEST_F(CityMap, AFirstVisitWritesTheDefaultsWithTheSpawningTasksItemsMarked) {
    open("Da", "Lork");
    EXPECT_TRUE(t.logged("Using default stuff in: Da"));
    const ItemList items = savedItems("Da");
    // A fatal check, because the loops below index the first four entries.
    ASSERT_EQ(names(items), "P,Q,R,S") << "the not-spawning task's item stays out";
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(items[i]->is_in_task);
        EXPECT_EQ(items[i]->from, "") << "scene items carry empty strings";
    }
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(items[i]->from, "Da");
        EXPECT_EQ(items[i]->target, "Lork");
        EXPECT_TRUE(items[i]->is_in_task);
        EXPECT_EQ(items[i]->task_name, "T");
    }
    const TaskDataList tasks = savedTasks("Da");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->task_name, "T");
    EXPECT_EQ(names(*tasks[0]->items), "R,S");
    EXPECT_EQ(tasks[1]->type, TaskData::TaskType::do_tasks);
    EXPECT_EQ(tasks[1]->tasks_left, 2);
    EXPECT_TRUE(tasks[1]->not_spawn);
    EXPECT_EQ(names(*tasks[1]->items), "Ghost");
    // The city in memory must hold the same items as its file, marks included.
    EXPECT_EQ(city("Da").items, items);

    // The task counts: two for Da; none for Lork, shown as no text at all.
    EXPECT_EQ(t.component<WorldText>("countA").text, "2");
    EXPECT_EQ(t.component<WorldText>("countB").text, "");
}

// Whether the files exist decides between defaults and stored lists, not whether the lists hold
// something: the saved task list is empty, yet the two default tasks must not come back.
TEST_F(CityMap, ALaterVisitReadsTheFilesAndNeverWritesTheDefaultsAgain) {
    open("Da", "Lork");
    ItemList changed = {Item{"Only", 1, "", "", "", false, ""}};
    ItemsListUtility::saveListObj(folder, log, changed, "Da");
    ItemsListUtility::saveListObj(folder, log, TaskDataList{}, "Da_tasks");
    // The first open logged the very line that must be absent after the second one.
    t.clearLog();
    open("Da", "Lork");
    EXPECT_FALSE(t.logged("Using default stuff in: Da"));
    EXPECT_EQ(city("Da").items, changed);
    EXPECT_TRUE(city("Da").tasks.empty());
    EXPECT_EQ(savedItems("Da"), changed);
    EXPECT_EQ(t.component<WorldText>("countA").text, "");
}

// Two cases end in exactly one half: 0.25 * 50 = 12.5 gives 12 and 0.75 * 50 = 37.5 gives 38.
// Rounding halves up would give 13 for the first, and cutting off the fraction would give 37 for
// the second. The slanted case has sides 2.22 and 2.2, a length of about 3.125, so 156.
TEST_F(CityMap, DistancesAreMarkerDistancesTimesFiftyRoundedHalfToEven) {
    open("Da", "Lork");
    struct Case {
        Vec2 from, to;
        int expected;
    };
    const Case cases[] = {{{0, 0}, {1.3f, 0}, 65},
                          {{0, 0}, {0.25f, 0}, 12},
                          {{0, 0}, {0.75f, 0}, 38},
                          {{2.98f, 0}, {5.2f, 2.2f}, 156},
                          {{0, 0}, {0, 0}, 0}};
    for (const Case& c : cases) {
        // Both cities are children of the map object, so a shift of the map cancels out of the
        // distance.
        t.object("Da").setLocalPosition({c.from.x, c.from.y, 0});
        t.object("Lork").setLocalPosition({c.to.x, c.to.y, 0});
        EXPECT_EQ(City::getDistance(city("Da"), city("Lork")), c.expected) << c.to.x << "," << c.to.y;
    }
}

// The stored 149 is deliberately not the real distance of 65, so a write during the load would be
// seen. The label is worked out from the positions, and the stored value changes only when a
// target is chosen.
TEST_F(CityMap, TheStoredTargetShowsItsDistanceWithoutStoringIt) {
    keys::distanceToTargetCity.set(t.settings(), 149);
    open("Da", "Lork");
    EXPECT_EQ(marker().cur_city.get(), &city("Da"));
    EXPECT_EQ(marker().target_city.get(), &city("Lork"));
    EXPECT_EQ(distanceShown(), "65 m.");
    EXPECT_EQ(keys::distanceToTargetCity.get(t.settings()), 149);
    EXPECT_EQ(t.component<ImgLine>("marker").target.get(), &t.object("Lork"));
}

// Zing is in Lork's connected list, so the tap is accepted. One tap has to change five things
// together: the marker's target, the stored name, the stored distance, the label and the end of
// the route line.
TEST_F(CityMap, ATapOnANeighbourMakesItTheTargetAndStoresItsDistance) {
    open("Lork", "Da");
    t.step();
    city("Zing").targetSelf();
    EXPECT_EQ(marker().target_city.get(), &city("Zing"));
    EXPECT_EQ(keys::targetCity.get(t.settings()), "Zing");
    EXPECT_EQ(keys::distanceToTargetCity.get(t.settings()), 100);
    EXPECT_EQ(distanceShown(), "100 m.");
    EXPECT_EQ(t.component<ImgLine>("marker").target.get(), &t.object("Zing"));
}

// Da links only to Lork, and Zing is reached through Lork, so both taps are refused. The opening
// never stores a distance, so the absence of that key shows that a refused tap wrote nothing.
TEST_F(CityMap, TapsOnTheCurrentCityOrACityTwoHopsAwayChangeNothing) {
    open("Da", "Lork");
    t.step();
    for (const char* tapped : {"Da", "Zing"}) {
        city(tapped).targetSelf();
        EXPECT_EQ(marker().target_city.get(), &city("Lork")) << tapped;
        EXPECT_EQ(keys::targetCity.get(t.settings()), "Lork") << tapped;
        EXPECT_FALSE(keys::distanceToTargetCity.exists(t.settings())) << tapped;
        EXPECT_EQ(distanceShown(), "65 m.") << tapped;
    }
}

// Nand has no links at all, so a neighbour check would refuse this move.
TEST_F(CityMap, TeleportingMovesTheCurrentCityWithoutANeighbourCheckAndScrollsTheMap) {
    open("Da", "Lork");
    city("Nand").tpSelf();
    EXPECT_EQ(marker().cur_city.get(), &city("Nand"));
    EXPECT_EQ(keys::currentCity.get(t.settings()), "Nand");
    // The map moves by the negative of the city's position, at once and before a frame has run.
    // The marker follows in the next frame and takes Nand's local (5, 5) with 0.5 off its y.
    EXPECT_EQ(t.object("map").localPosition().xy(), (Vec2{-5, -5}));
    t.step();
    EXPECT_EQ(t.object("marker").localPosition(), (Vec3{5, 4.5f, 0})) << "under Nand by the offset";
}

// Equal current and target names are what marks an arrival. Lork has two neighbours and the choice
// is random, so the test accepts either one and derives the expected distance from the choice.
TEST_F(CityMap, OnArrivalARandomNeighbourBecomesTheTargetAndIsStoredAtOnce) {
    open("Lork", "Lork");
    EXPECT_EQ(t.object("map").localPosition().xy(), (Vec2{-1.3f, 0})) << "the map centres the current city";
    t.step();
    const std::string target = keys::targetCity.get(t.settings());
    ASSERT_TRUE(target == "Da" || target == "Zing") << target;
    EXPECT_EQ(marker().target_city->cityName(), target);
    const int distance = target == "Da" ? 65 : 100;
    EXPECT_EQ(keys::distanceToTargetCity.get(t.settings()), distance);
    EXPECT_EQ(distanceShown(), std::to_string(distance) + " m.");
    // Once the target is stored it differs from the current city, so the later frames no longer
    // meet the arrival case and must leave the choice alone.
    t.step(5);
    EXPECT_EQ(keys::targetCity.get(t.settings()), target) << "picked once, then kept";
}

// Also an arrival, but with nothing to pick from: the target stays Nand and no distance is stored.
TEST_F(CityMap, ACurrentCityWithoutNeighboursChoosesNoTargetAndSaysWhy) {
    open("Nand", "Nand");
    t.step(3);
    EXPECT_EQ(marker().target_city.get(), &city("Nand"));
    EXPECT_FALSE(keys::distanceToTargetCity.exists(t.settings()));
    EXPECT_TRUE(t.logged("Map: the current city 'Nand' has no neighbours, so no target is chosen"));

    std::vector<std::string> faults;
    // The scene check reports the same lack of links without a frame being run. It appends to the
    // vector it is given, hence the clear before Da is asked.
    city("Nand").reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("city 'Nand' has no neighbours"), std::string::npos);
    faults.clear();
    city("Da").reportSceneFaults(faults);
    EXPECT_TRUE(faults.empty());
}

// "Lork_tasks" is the name of a list file rather than of a city, so it is turned down like
// "Atlantis". Da and Lork stand in, which gives their 65 m. on the label, while the settings keep
// what they held.
TEST_F(CityMap, AStoredNameOfNoCityOfTheWorldTakesTheNewPlayersRouteAndIsLoggedOnce) {
    open("Atlantis", "Lork_tasks");
    t.step(2);
    EXPECT_EQ(marker().cur_city.get(), &city("Da"));
    EXPECT_EQ(distanceShown(), "65 m.");
    EXPECT_EQ(keys::currentCity.get(t.settings()), "Atlantis") << "the stored value is left as it is";
    // Two keys hold unknown names and two frames run, so a count of 2 means one line for each key
    // and no repeats per frame.
    int warnings = 0;
    for (const std::string& line : t.logLines()) {
        warnings += line.find("which is no city of the world") != std::string::npos;
    }
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(
        t.logged("CurrentCity holds \"Atlantis\", which is no city of the world; Da stands in for it"));
    EXPECT_TRUE(
        t.logged("TargetCity holds \"Lork_tasks\", which is no city of the world; Lork stands in for it"));
}

TEST_F(CityMap, NoCityOfTheStoredNameOnTheMapLeavesItWithoutACurrentCity) {
    open("Qrerton", "Lork");
    t.step(2);
    EXPECT_FALSE(marker().cur_city);
    EXPECT_EQ(distanceShown(), "");
    EXPECT_EQ(t.object("marker").localPosition(), (Vec3{0, 0, 0}));
}

// The damaged bytes are moved to a numbered name before the defaults are saved under the old one,
// so the player's file is never overwritten.
TEST_F(CityMap, ADamagedItemFileIsKeptAsideAndTheDefaultsTakeItsPlace) {
    writeFile("Da.save", "not a list file");
    open("Da", "Lork");
    EXPECT_EQ(readFile("Da.save.damaged-1"), "not a list file");
    EXPECT_EQ(names(savedItems("Da")), "P,Q,R,S");
    // The reason for the refusal stands between the brackets; the two checks cover the text around
    // it and leave its wording free.
    EXPECT_TRUE(t.logged("Da.save: damaged list file ("));
    EXPECT_TRUE(t.logged(") kept as " + (t.dataDir() / "Da.save.damaged-1").string()));

    // A second damaged file does not replace the first one kept.
    writeFile("Da.save", "damaged again");
    open("Da", "Lork");
    EXPECT_EQ(readFile("Da.save.damaged-1"), "not a list file");
    EXPECT_EQ(readFile("Da.save.damaged-2"), "damaged again");
}

// Items and tasks fall back separately. The default tasks come in, but the cargo stays exactly as
// saved: R and S of task T are not added to it.
TEST_F(CityMap, ItemsWithoutATaskFileKeepTheirItemsAndTakeTheDefaultTasks) {
    struct Case {
        const char* name;
        bool damagedTaskFile;
    };
    for (const Case c : {Case{"no task file", false}, Case{"a damaged task file", true}}) {
        // A new engine for each case keeps the files of the first case out of the second.
        TestEngine fresh;
        const DataFolder& freshFolder = fresh.engine().dataFolder(); // sees what the game queued
        const ItemList cargo = {Item{"Left here", 7, "", "", "", false, ""}};
        ItemsListUtility::saveListObj(freshFolder, log, cargo, "Da");
        if (c.damagedTaskFile) {
            std::ofstream(fresh.dataDir() / "Da_tasks.save") << "garbage";
        }
        keys::currentCity.set(fresh.settings(), "Da");
        fresh.load(mapScene(), "Map");
        City& a = fresh.component<City>("Da");
        EXPECT_EQ(a.items, cargo) << c.name;
        ASSERT_EQ(a.tasks.size(), 2u) << c.name;
        // The default tasks must also be written, or the next visit would find no task file again.
        EXPECT_EQ(ItemsListUtility::loadTaskList(freshFolder, log, "Da_tasks").list, a.tasks) << c.name;
        EXPECT_EQ(ItemsListUtility::loadList(freshFolder, log, "Da").list, cargo) << c.name;
        // Compared with the flag, so the check works both ways: a damaged file is kept aside, and
        // an absent one leaves nothing behind.
        EXPECT_EQ(std::filesystem::exists(fresh.dataDir() / "Da_tasks.save.damaged-1"), c.damagedTaskFile)
            << c.name;
    }
}

// The bar runs from 0 to 1 between min and max: 2 + 0.25 * (6 - 2) = 3 at the start and 6 at the
// far end. The camera is checked after a frame, when the zoomer has read the bar.
TEST_F(CityMap, TheZoomBarRunsTheCameraBetweenItsSizes) {
    open("Da", "Lork");
    t.step();
    EXPECT_FLOAT_EQ(t.component<Camera>("camera").size, 3);
    t.component<Scrollbar>("zoom").setValue(1);
    t.step();
    EXPECT_FLOAT_EQ(t.component<Camera>("camera").size, 6);
}

// The marker stands at the origin and Da at (3, 4), so the line is 5 long and turned by atan2(4,
// 3), about 53.13 degrees. The length goes into the x scale.
TEST_F(CityMap, ARouteLineStandsAtItsStartTurnsToItsEndAndStretchesToIt) {
    open("Qrerton", ""); // a city this map does not show: no current city moves the marker
    ImgLine& line = t.component<ImgLine>("marker");
    Object& lineObject = t.object("line");
    // The y and z scales start at values that tell them apart afterwards: the thickness of 0.2 is
    // kept, while z goes from 1 to 0.
    lineObject.setLocalScale({1, 0.2f, 1});
    t.object("Da").setLocalPosition({3, 4, 0});
    line.target.reset(&t.object("Da"));
    t.step();
    EXPECT_EQ(lineObject.position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(lineObject.rotation().angle(), 53.13f, 0.01f);
    EXPECT_NEAR(lineObject.localScale().x, 5, 1e-5f);
    EXPECT_FLOAT_EQ(lineObject.localScale().y, 0.2f);
    EXPECT_FLOAT_EQ(lineObject.localScale().z, 0);
    // The far end follows its marker on the next frame.
    t.object("Da").setLocalPosition({0, 2, 0});
    t.step();
    EXPECT_NEAR(lineObject.rotation().angle(), 90, 0.01f);
    EXPECT_NEAR(lineObject.localScale().x, 2, 1e-5f);
}

} // namespace
} // namespace toad
