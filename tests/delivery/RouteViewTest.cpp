// The route view: rows and route lines for the cargo that belongs to tasks.

#include "delivery/ImgLine.h"
#include "delivery/ItemUI.h"
#include "delivery/ItemsDeliveryList.h"
#include "delivery/ItemsListUtility.h"
#include "delivery/Path.h"
#include "platform/files/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace toad {
namespace {

using testing::TestEngine;

// Markers Da (current), X and Y; a builder with one route drawn by the scene data (Y to X).
constexpr const char* kScene = R"({
  "templates": [
    {"id": "row", "components": [{"type": "UIRect"},
      {"type": "ItemUI", "fields": {"name_text": "@rowName", "target_text": "@rowTarget"}}], "children": [
      {"id": "rowName", "components": [{"type": "UIRect"}, {"type": "Label"}]},
      {"id": "rowTarget", "components": [{"type": "UIRect"}, {"type": "Label"}]}]},
    {"id": "line", "components": [{"type": "ImgLine", "fields": {"obj": "@line"}}]}],
  "objects": [
    {"id": "Da", "position": [0, 0], "components": [{"type": "City", "fields": {"connected": ["@X"]}}]},
    {"id": "X", "position": [3, 4], "components": [{"type": "City", "fields": {"connected": ["@Da"]}}]},
    {"id": "Y", "position": [-2, 0], "components": [{"type": "City", "fields": {"connected": ["@Da"]}}]},
    {"id": "routes"},
    {"id": "builder", "components": [{"type": "Path", "fields": {"example": "@line", "parent": "@routes",
      "tiles": [{"from": "@Y", "target": "@X"}]}}]},
    {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "panel", "components": [{"type": "UIRect"},
        {"type": "ItemsDeliveryList", "fields": {"inventory_name": "ZhabkaItems", "example": "@row",
          "parent": "@rows", "path": "@builder", "offset": 40, "to_disable": "@panel"}}],
        "children": [{"id": "rows", "components": [{"type": "UIRect"}]}]}]}]})";

// Fills Item by position, so the values must keep the order of its fields: name, weight, picture
// name, from, target, the in-task flag, task name. The task name "T" is set only together with the
// flag, so the two agree.
Item cargo(const char* name, bool inTask, const char* target) {
    return Item{name, 1, "", "Da", target, inTask, inTask ? std::optional<std::string>("T") : std::nullopt};
}

// Opening the scene is left to each test instead of a SetUp, because a test has to save its list
// file into the data folder before the scene is loaded.
class RouteView : public ::testing::Test {
  protected:
    // The current city is stored before the load, as the items' routes start from its marker. The
    // tests look at rows and lines only after the one step.
    void open() {
        keys::currentCity.set(t.settings(), "Da");
        t.load(kScene, "Map");
        t.step();
    }
    ItemsDeliveryList& view() { return t.component<ItemsDeliveryList>("panel"); }
    // The lines come in the child order of "routes", which is the order they were drawn in. The
    // test below relies on that when it picks lines by index.
    std::vector<ImgLine*> lines() {
        std::vector<ImgLine*> found;
        for (Object* o : t.object("routes").children()) {
            found.push_back(o->getComponent<ImgLine>());
        }
        return found;
    }

    // Must stay above the folder: members are initialised in the order they are declared, and the
    // folder is built from this engine's data directory.
    TestEngine t;
    DataFolder folder{t.dataDir()};
    Log log;
};

// P belongs to no task and must leave no trace, while Q and R must keep their order from the file
// in both the rows and the routes.
TEST_F(RouteView, ItemsInTasksGetRowsAndRoutesFromTheCurrentCity) {
    ItemsListUtility::saveListObj(
        folder, log, ItemList{cargo("P", false, ""), cargo("Q", true, "X"), cargo("R", true, "Y")},
        "ZhabkaItems");
    open();
    ASSERT_EQ(view().list_items.size(), 2u);
    const char* expected[][2] = {{"Q", "target: X"}, {"R", "target: Y"}};
    for (std::size_t i = 0; i < 2; ++i) {
        Object& row = *view().list_items[i];
        EXPECT_EQ(row.parent(), &t.object("rows"));
        // Rows step down by the scene's offset of 40: the first sits at 0, the second at -40.
        EXPECT_EQ(row.localPosition().y, -40.0f * static_cast<float>(i));
        const ItemUI& ui = *row.getComponent<ItemUI>();
        EXPECT_EQ(ui.item.name, expected[i][0]);
        EXPECT_EQ(ui.name_text->text, expected[i][0]) << "the row's own labels are filled";
        EXPECT_EQ(ui.target_text->text, expected[i][1]);
        // The template names its label as "@rowName". In a copy that reference must lead to the
        // copy's own first child, or the rows would all write into one label.
        EXPECT_EQ(&ui.name_text->object(), row.children()[0]);
    }
    // The height of the container follows the rows: 2 rows of 40 give 80.
    EXPECT_EQ(t.component<UIRect>("rows").sizeDelta, (Vec2{0, 80}));
    EXPECT_TRUE(t.object("panel").activeSelf());

    // The builder draws the scene's own route as it is made; the view then draws every tile,
    // that route again (on top of the first) and one per shown item.
    const std::vector<ImgLine*> drawn = lines();
    // One line from the builder, one repeat of the Y to X tile and two for items make 4. Index 1
    // is the repeat, and indexes 2 and 3 belong to Q and R.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1]->from.get(), &t.object("Y"));
    EXPECT_EQ(drawn[2]->from.get(), &t.object("Da"));
    EXPECT_EQ(drawn[2]->target.get(), &t.object("X"));
    EXPECT_EQ(drawn[3]->from.get(), &t.object("Da"));
    EXPECT_EQ(drawn[3]->target.get(), &t.object("Y"));
    Object& toX = *drawn[2]->obj;
    EXPECT_EQ(&toX, &drawn[2]->object()) << "each copy stretches itself";
    // Da is at (0, 0) and X at (3, 4), so the line is 5 long, the root of 9 + 16, and is turned by
    // the arc tangent of 4/3, about 53.13 degrees.
    EXPECT_NEAR(toX.localScale().x, 5, 1e-5f);
    EXPECT_NEAR(toX.rotation().angle(), 53.13f, 0.01f);
}

TEST_F(RouteView, NothingToShowHidesThePanelAndKeepsTheScenesOwnRoutes) {
    struct Case {
        const char* name;
        // False leaves the data folder without a list file. True saves a list that holds one item
        // outside any task. Both must end in the same empty view.
        bool saveList;
    };
    for (const Case c : {Case{"no list file", false}, Case{"no item in a task", true}}) {
        // Each case gets an engine with a data folder of its own, so that a list saved by one case
        // cannot reach another. The fixture's engine is not opened here.
        TestEngine fresh;
        if (c.saveList) {
            ItemsListUtility::saveListObj(DataFolder{fresh.dataDir()}, log, ItemList{cargo("P", false, "")},
                                          "ZhabkaItems");
        }
        keys::currentCity.set(fresh.settings(), "Da");
        fresh.load(kScene, "Map");
        fresh.step();
        // The panel is what the scene names in "to_disable", and the view itself is a component of
        // that same panel.
        EXPECT_FALSE(fresh.object("panel").activeSelf()) << c.name;
        EXPECT_TRUE(fresh.component<ItemsDeliveryList>("panel").list_items.empty()) << c.name;
        ASSERT_EQ(fresh.object("routes").children().size(), 2u) << c.name << ": the builder's and the view's";
        for (const Object* line : fresh.object("routes").children()) {
            // Both lines start at Y, so neither is an item's route, which would start at Da.
            EXPECT_EQ(line->getComponent<ImgLine>()->from.get(), &fresh.object("Y")) << c.name;
        }
    }
}

// The scene is loaded but not stepped, and the check is called directly. The other fields of the
// view, such as "parent" and "path", are left out, so a single fault shows that only the template
// is complained about.
TEST(RouteViewData, ARowTemplateWithoutItemUIIsAFaultOfTheScene) {
    TestEngine t;
    t.load(R"({"templates": [{"id": "plainRow", "components": [{"type": "UIRect"}]}],
      "objects": [{"id": "panel", "components": [{"type": "ItemsDeliveryList",
        "fields": {"example": "@plainRow"}}]}]})",
           "Map");
    std::vector<std::string> faults;
    t.component<ItemsDeliveryList>("panel").reportSceneFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("'plainRow' has no ItemUI"), std::string::npos) << faults[0];
}

// The game's own map: a row of the toad's task cargo shows the item with its picture and target in
// the stored language, and its route runs from the current city's marker to the target's.
TEST(RouteViewOnTheMap, ATaskItemOfTheToadShowsItsPictureTargetAndRoute) {
    // The item is saved under its English name in both cases. With language 1 the label must show
    // the Russian name, so the translation happens on display and not in the file.
    struct Case {
        int language;
        const char* name;
        const char* target;
    };
    for (const Case c :
         {Case{0, "Copper pot", "target: Qrerton"}, Case{1, "Медный котёл", "цель: Крертон"}}) {
        TestEngine t;
        keys::language.set(t.settings(), c.language);
        keys::currentCity.set(t.settings(), "Lork");
        // The journey's target differs from the item's target on purpose: a route that ended at
        // Flark would show that the wrong one was used.
        keys::targetCity.set(t.settings(), "Flark");
        // The melon is in no task, so one row is expected from two items.
        ItemsListUtility::saveListObj(
            DataFolder{t.dataDir()}, Log{},
            ItemList{Item{"Melon", 8, "melon", "", "", false, ""},
                     Item{"Copper pot", 12, "pot", "Lork", "Qrerton", true, "Pots for Qrerton"}},
            "ZhabkaItems");
        t.loadScene("Map");
        t.step();

        const ItemsDeliveryList& view = t.component<ItemsDeliveryList>("routePanel");
        ASSERT_EQ(view.list_items.size(), 1u);
        const ItemUI& row = *view.list_items[0]->getComponent<ItemUI>();
        EXPECT_EQ(row.name_text->text, c.name);
        EXPECT_EQ(row.target_text->text, c.target);
        // The item stores the short name "pot", and the row turns it into the picture
        // "item_pot.png".
        EXPECT_EQ(row.img->picture.name, "item_pot.png");

        const std::vector<Object*>& routes = t.object("routes").children();
        ASSERT_EQ(routes.size(), 1u);
        const ImgLine& route = *routes[0]->getComponent<ImgLine>();
        EXPECT_EQ(route.from.get(), &t.object("Lork"));
        EXPECT_EQ(route.target.get(), &t.object("Qrerton"));
        // The distance is measured between the markers in x and y only, and the line's x scale
        // must equal it. Taking it from the scene keeps the test valid when a marker is moved.
        const Vec2 apart = t.object("Qrerton").position().xy() - t.object("Lork").position().xy();
        EXPECT_NEAR(routes[0]->localScale().x, apart.length(), 1e-4f);
    }
}

} // namespace
} // namespace toad
