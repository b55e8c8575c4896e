// The game's biome table and tile templates as the run scene's part file gives them: the fixed
// roles, tiles that join end to start, what every biome carries and how it looks.

#include "delivery/ScenesManager.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Shape.h"
#include "run/TileGenerator.h"
#include "run/TileInfo.h"
#include "run/Trigger.h"
#include "run/ZhabaController.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

constexpr int kDuneLayer = 8;
constexpr int kMountainLayer = 11;

// Visits the root first, then each child's whole subtree in depth-first order. The root itself
// reaches fn, so a caller that wants only the parts below it has to skip it.
void forEachInTree(Object& root, const std::function<void(Object&)>& fn) {
    fn(root);
    for (Object* child : root.children()) {
        forEachInTree(*child, fn);
    }
}

// The tile's own name is included and repeated names collapse into one, so the result can show
// that a thing is present but not how many there are.
std::set<std::string> namesIn(Object& tile) {
    std::set<std::string> names;
    forEachInTree(tile, [&](Object& o) { names.insert(o.name()); });
    return names;
}

// The colour of the tile's sand and of its sky, which tell the player where they are.
std::pair<std::string, std::string> lookOf(Object& tile) {
    // Each channel is cut down to a whole number from 0 to 255, so 0.5 becomes 127, and colours
    // that differ by less than a step usually compare equal. Alpha is left out.
    auto rgb = [](Color c) {
        return std::to_string(static_cast<int>(c.r * 255)) + "," +
               std::to_string(static_cast<int>(c.g * 255)) + "," +
               std::to_string(static_cast<int>(c.b * 255));
    };
    // A tile without a sky gives an empty second string instead of failing here;
    // EachBiomeHasALookOfItsOwn reports that case. The tile's own Shape is required.
    Object* sky = tile.findChild("Sky");
    return {rgb(tile.getComponent<Shape>()->color), sky ? rgb(sky->getComponent<Shape>()->color) : ""};
}

class TileTemplatesTest : public ::testing::Test {
  protected:
    TileTemplatesTest() { t.loadScene("Main"); }
    TileGenerator& gen() { return *t.scene().findById("tileGenerator")->getComponent<TileGenerator>(); }
    // Every template a biome lays: its regular tiles and its start and end tiles.
    std::vector<Object*> templatesOf(const Biom& biom) {
        std::vector<Object*> found;
        for (const ObjectRef& tile : biom.tiles) {
            found.push_back(tile.get());
        }
        // A border tile may be unset, as the desert's end tile is, so only set ones are added.
        // Callers dereference every pointer they get.
        for (const ObjectRef* border : {&biom.start_tile, &biom.end_tile}) {
            if (*border) {
                found.push_back(border->get());
            }
        }
        return found;
    }
    // Joins the names of all the biome's templates, borders included, so a name found in a single
    // tile is enough. The index must lie within the biome table.
    std::set<std::string> namesInBiom(int index) {
        std::set<std::string> names;
        for (Object* tile : templatesOf(gen().bioms[static_cast<std::size_t>(index)])) {
            names.merge(namesIn(*tile));
        }
        return names;
    }
    TestEngine t;
};

TEST_F(TileTemplatesTest, TheTableHasItsFixedRolesAndEnoughToChooseFrom) {
    const std::vector<Biom>& bioms = gen().bioms;
    // Stops the test here if the table is short, because the checks below index it directly. Seven
    // entries also cover index 6, the highest one used in this fixture's tests.
    ASSERT_GE(bioms.size(), 7u);
    EXPECT_TRUE(bioms[0].canGen) << "the open desert";
    EXPECT_EQ(bioms[1].name, "Box");
    EXPECT_EQ(bioms[4].name, "Pepe");
    for (int fixed : {1, 4, 5}) {
        EXPECT_FALSE(bioms[static_cast<std::size_t>(fixed)].canGen)
            << "biome " << fixed << " is only ever entered";
    }
    EXPECT_FALSE(bioms[0].end_tile) << "the desert is never closed by an end tile";
    int generated = 0;
    std::set<std::string> names;
    for (std::size_t i = 0; i < bioms.size(); ++i) {
        // Adds 1 for each biome other than the desert that may be generated. In a table of exactly
        // seven, with 1, 4 and 5 ruled out above, biomes 2, 3 and 6 must all count to reach the
        // three required.
        generated += i != 0 && bioms[i].canGen;
        names.insert(bioms[i].name);
        EXPECT_GE(bioms[i].tiles.size(), i == 0 ? 6u : 3u) << bioms[i].name;
        // The comparison is strict, so a size range always leaves a choice: with a minimum of 1
        // the maximum is at least 2.
        EXPECT_LT(bioms[i].minBiomSize, bioms[i].maxBiomSize) << bioms[i].name;
        EXPECT_GE(bioms[i].minBiomSize, 1) << bioms[i].name;
        for (const ObjectRef& tile : bioms[i].tiles) {
            EXPECT_TRUE(tile) << bioms[i].name;
        }
    }
    EXPECT_GE(generated, 3) << "biomes besides the desert that a random change may pick";
    // The set drops repeats, so two biomes sharing a name would leave it smaller than the table.
    EXPECT_EQ(names.size(), bioms.size()) << "every biome has a name of its own";
}

TEST_F(TileTemplatesTest, EveryTileJoinsEndToStartAlongItsGround) {
    for (const Biom& biom : gen().bioms) {
        for (Object* tile : templatesOf(biom)) {
            SCOPED_TRACE(biom.name + ": " + tile->name());
            const TileInfo* info = tile->getComponent<TileInfo>();
            const EdgeCollider2D* edge = tile->getComponent<EdgeCollider2D>();
            const Shape* sand = tile->getComponent<Shape>();
            // Has to be an assertion, since all three pointers are dereferenced below.
            ASSERT_TRUE(info && edge && sand);
            EXPECT_TRUE(tile->compareTag("Ground"));
            EXPECT_EQ(tile->layer(), kDuneLayer);
            EXPECT_TRUE(info->isExample);
            EXPECT_GT(info->tileLength.x, 0);
            const std::vector<Vec2>& points = edge->points;
            ASSERT_GE(points.size(), 2u);
            // Points are relative to the tile's middle, so the ground must run from minus half of
            // tileLength to plus half. A tileLength of (40, -6) would mean a first point at (-20,
            // 3) and a last at (20, -3). If the ends drifted from this, the next tile would be
            // laid with a gap or a step.
            EXPECT_NEAR(points.front().x, -info->tileLength.x / 2, 0.01);
            EXPECT_NEAR(points.front().y, -info->tileLength.y / 2, 0.01);
            EXPECT_NEAR(points.back().x, info->tileLength.x / 2, 0.01);
            EXPECT_NEAR(points.back().y, info->tileLength.y / 2, 0.01);
            // Searches for a neighbouring pair that fails to move right; finding none means x
            // strictly grows. That also rules out vertical segments, for which the slope below
            // would divide by zero.
            EXPECT_TRUE(std::adjacent_find(points.begin(), points.end(),
                                           [](Vec2 a, Vec2 b) { return b.x <= a.x; }) == points.end())
                << "left to right, so the ground is solid below";
            // Nearly level at both ends, so any tile follows any other without a kink.
            auto slope = [](Vec2 a, Vec2 b) { return std::abs((b.y - a.y) / (b.x - a.x)); };
            // Only the first and last segments are measured, and each may rise or fall less than 1
            // unit over 10. With just two points both checks look at the same segment.
            EXPECT_LT(slope(points[0], points[1]), 0.1);
            EXPECT_LT(slope(points[points.size() - 2], points.back()), 0.1);
            EXPECT_TRUE(sand->fillToBottom);
            EXPECT_EQ(sand->points, points) << "the sand is drawn where the toad rides";
        }
    }
}

TEST_F(TileTemplatesTest, OnlyTheGroundMeetsTheToadsGroundProbe) {
    // Pickups and zones are trigger areas on the layer rays ignore; nothing but a tile's own
    // ground is tagged "Ground"; rocks stand solid on the mountains layer.
    for (const Biom& biom : gen().bioms) {
        for (Object* tile : templatesOf(biom)) {
            forEachInTree(*tile, [&](Object& o) {
                // The tile itself is the ground, so it is exempt. Returning leaves only this call;
                // the walk still goes on to its children.
                if (&o == tile) {
                    return;
                }
                SCOPED_TRACE(biom.name + ": " + tile->name() + "/" + o.name());
                EXPECT_FALSE(o.compareTag("Ground"));
                // Objects without colliders pass through here untouched. For the others the name
                // "Rock" alone decides which pair of rules applies.
                for (Collider* c : o.getComponents<Collider>()) {
                    if (o.name() == "Rock") {
                        EXPECT_EQ(o.layer(), kMountainLayer);
                        EXPECT_FALSE(c->isTrigger);
                    } else {
                        EXPECT_TRUE(c->isTrigger);
                        EXPECT_EQ(o.layer(), kIgnoreRaycastLayer);
                    }
                }
            });
        }
    }
}

TEST_F(TileTemplatesTest, EachBiomeCarriesWhatMakesIt) {
    // The index is a place in the biome table, and each listed name must turn up in at least one
    // of that biome's templates.
    struct Case {
        int biom;
        std::vector<std::string> carries;
    };
    const Case cases[] = {
        {0, {"Coin", "Cactus", "JumpPad", "Heart Spot", "Mega Coin Spot", "Water"}},
        {2, {"Wind", "Updraft"}},
        {3, {"LowGravity", "Moon"}},
        {5, {"ArrivalGate"}},
        {6, {"Rock", "Water", "FastWater"}},
    };
    for (const Case& c : cases) {
        const std::set<std::string> names = namesInBiom(c.biom);
        for (const std::string& thing : c.carries) {
            EXPECT_TRUE(names.count(thing))
                << gen().bioms[static_cast<std::size_t>(c.biom)].name << " has no " << thing;
        }
    }
    // Every desert tile has coins to pick up, and each road into the city has its gate.
    for (const ObjectRef& tile : gen().bioms[0].tiles) {
        // Stricter than the table above, which is content with one tile per biome: here each
        // regular tile must hold a coin. Border tiles are not asked for one.
        EXPECT_TRUE(namesIn(*tile).count("Coin")) << tile->name();
    }
    for (const ObjectRef& tile : gen().bioms[5].tiles) {
        const Object* gate = nullptr;
        // Keeps the previous result when the name does not match, so the last gate in the walk
        // wins and null remains if there is none.
        forEachInTree(*tile, [&](Object& o) { gate = o.name() == "ArrivalGate" ? &o : gate; });
        ASSERT_NE(gate, nullptr) << tile->name();
        const Event& onEnter = gate->getComponent<Trigger>()->onEnter;
        // The run's score becomes experience before the map replaces the run.
        // The run is kept as a replay before the arrival leaves the scene.
        ASSERT_EQ(onEnter.actions.size(), 3u);
        // This name and the last action's differ only in the case of the first letter, yet they go
        // to different components: this one to the toad's controller, the last to the scenes
        // manager. The target checks keep the two from being swapped.
        EXPECT_EQ(onEnter.actions[0].op, "ArriveToCity");
        EXPECT_NE(onEnter.actions[0].target->getComponent<ZhabaController>(), nullptr);
        EXPECT_EQ(onEnter.actions[1].op, "Keep");
        // Must stay last, because it leaves the run that the two actions before it still need.
        EXPECT_EQ(onEnter.actions[2].op, "arriveToCity");
        EXPECT_NE(onEnter.actions[2].target->getComponent<ScenesManager>(), nullptr);
    }
    // What each thing does comes with it.
    const std::map<std::string, const char*> behaviour{
        {"Coin", "Coin"},      {"Heart Spot", "Heart"}, {"Mega Coin Spot", "MegaCoin"},
        {"JumpPad", "JumpPl"}, {"Water", "Water"},      {"FastWater", "Water"},
        {"Wind", "Wind"},      {"Updraft", "Wind"},     {"LowGravity", "MoonGravity"},
        {"Moon", "Moon"},      {"Cactus", "Death"},     {"ArrivalGate", "Trigger"},
    };
    for (const Biom& biom : gen().bioms) {
        for (Object* tile : templatesOf(biom)) {
            forEachInTree(*tile, [&](Object& o) {
                // Names that are not in the map are passed over, so decoration needs no entry.
                const auto it = behaviour.find(o.name());
                if (it != behaviour.end()) {
                    // The component type is looked up by its registered name at run time. The
                    // result is dereferenced at once, so every value in the map has to be a
                    // registered type.
                    EXPECT_NE(o.getComponent(*TypeRegistry::instance().find(it->second)), nullptr)
                        << tile->name() << "/" << o.name() << " is no " << it->second;
                }
            });
        }
    }
}

TEST_F(TileTemplatesTest, EachBiomeHasALookOfItsOwn) {
    std::map<std::pair<std::string, std::string>, std::string> looks;
    for (const Biom& biom : gen().bioms) {
        // The first regular tile sets the look that the biome's other regular tiles must match.
        // Start and end tiles are not compared.
        const auto look = lookOf(*biom.tiles[0]);
        EXPECT_FALSE(look.second.empty()) << biom.name << " has no sky";
        for (const ObjectRef& tile : biom.tiles) {
            EXPECT_EQ(lookOf(*tile), look) << biom.name << ": " << tile->name();
        }
        // When the look is already taken, emplace leaves the map alone and returns the earlier
        // entry, which lets the message name both biomes. Sand and sky form one key, so two biomes
        // may share one of them as long as the other differs.
        const auto [other, added] = looks.emplace(look, biom.name);
        EXPECT_TRUE(added) << biom.name << " looks like " << other->second;
    }
}

} // namespace
} // namespace toad
