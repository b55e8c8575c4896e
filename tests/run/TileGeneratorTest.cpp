// The dune generator on a small table of biomes: where tiles go, how stretches are counted and
// sized, which biome follows which, the approach to the target city, and removal behind the toad.

#include "run/TileGenerator.h"
#include "platform/settings/Settings.h"
#include "run/Score.h"
#include "run/TileInfo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace toad {
namespace {

using testing::TestEngine;

// A tile template named `id` of the given length; start and end tiles carry their own place name.
std::string tile(const std::string& id, const std::string& length, const std::string& place = "") {
    // Without a place the biome_name key is left out entirely, which leaves the name for the
    // generator to fill in from the biome's table entry.
    const std::string name = place.empty() ? "" : R"(, "biome_name": ")" + place + R"(")";
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "TileInfo", "fields":
        {"tileLength": )" +
           length + name + "}}]}";
}

struct Table {
    // The order of the fields matters to the tests, which write {bioms} or {bioms, generator}. The
    // generator text is pasted between other JSON fields, so it must hold at least one pair and
    // have no comma at either end.
    std::string bioms;
    std::string generator = R"("genDistance": 0)";
    std::string generatorAt = "[0, 0]";
};

// Templates: desert tiles d1 and d2, desert start ds; windy tile w with start ws and end we;
// city tile c with start cs and end ce; box b, moon m, pepe p, mountains k. The toad stands at
// the origin with its score.
std::string runScene(const Table& table) {
    // Every template is written out whichever biomes the table uses, so a table may refer to any
    // of these ids. The generator's target and its score are the same toad object, so moving the
    // toad affects both.
    return R"({"templates": [)" + tile("d1", "[10, 0]") + "," + tile("d2", "[10, 0]") + "," +
           tile("ds", "[10, 0]", "desert gate") + "," + tile("w", "[10, 0]") + "," +
           tile("ws", "[10, 0]", "into wind") + "," + tile("we", "[10, 0]", "out of wind") + "," +
           tile("c", "[10, 0]") + "," + tile("cs", "[10, 0]", "city road") + "," +
           tile("ce", "[10, 0]", "city end") + "," + tile("b", "[10, 0]") + "," + tile("m", "[10, 0]") + "," +
           tile("p", "[10, 0]") + "," + tile("k", "[10, 0]") + R"(],
      "objects": [
        {"id": "toad", "tag": "Player", "components": [{"type": "Score", "fields": {"target": "@toad"}}]},
        {"id": "gen", "position": )" +
           table.generatorAt + R"(, "components": [{"type": "TileGenerator", "fields": {
          "Target": "@toad", "score": "@toad/Score", )" +
           table.generator + R"(, "bioms": [)" + table.bioms + "]}}]}]}";
}

// Desert (0) of one-tile stretches, the two bosses (1, 4), windy (2) with its own start and end
// tiles and three-tile stretches, moon (3), city (5) with a road in and out.
const char* const kSevenBioms = R"(
    {"name": "Desert", "canGen": true, "minBiomSize": 1, "maxBiomSize": 2, "tiles": ["@d1", "@d2"]},
    {"name": "Box", "canGen": false, "tiles": ["@b"]},
    {"name": "Windy", "canGen": true, "minBiomSize": 3, "maxBiomSize": 4, "start_tile": "@ws", "end_tile": "@we",
     "tiles": ["@w"]},
    {"name": "Moon", "canGen": true, "tiles": ["@m"]},
    {"name": "Pepe", "canGen": false, "tiles": ["@p"]},
    {"name": "City", "canGen": false, "start_tile": "@cs", "end_tile": "@ce", "tiles": ["@c"]},
    {"name": "Mountains", "canGen": true, "tiles": ["@k"]})";

class TileGeneratorTest : public ::testing::Test {
  protected:
    void load(const Table& table, int qrertonDF = 1) {
        // The setting is stored before the load so that the generator finds it from its first
        // moment. The default of 1 lets random changes pick among the biomes; 0 holds them to the
        // desert.
        t.settings().setInt("QrertonDF", qrertonDF);
        t.load(runScene(table));
        t.step(); // the score takes its start point
    }
    TileGenerator& gen() { return t.component<TileGenerator>("gen"); }
    // The laid tiles in the order they were laid, by the name of their template.
    std::vector<std::string> laid() {
        std::vector<std::string> names;
        // The search also returns the templates' own components, so isExample is what separates a
        // laid copy from its template.
        for (TileInfo* info : t.scene().componentsOf<TileInfo>()) {
            if (!info->isExample) {
                names.push_back(info->object().name());
            }
        }
        return names;
    }
    // The result is not checked for null, so the id must be one of the templates in runScene.
    TileInfo& templateInfo(const char* id) { return *t.scene().findTemplate(id)->getComponent<TileInfo>(); }

    TestEngine t;
};

TEST_F(TileGeneratorTest, NamesTheRegularTemplatesAndStoresTheDefaultJourney) {
    load({kSevenBioms});
    EXPECT_EQ(templateInfo("w").biome_name, "Windy");
    EXPECT_EQ(templateInfo("c").biome_name, "City");
    EXPECT_EQ(templateInfo("ws").biome_name, "into wind") << "start and end tiles keep their own names";
    EXPECT_EQ(templateInfo("ce").biome_name, "city end");
    EXPECT_EQ(t.settings().getInt("DistanceToTargetCity"), 149);
    EXPECT_EQ(gen().target_distance, 149);

    // A second engine starts with a journey already stored: the default of 149 is written only
    // where there is none, and must not replace the 90.
    TestEngine stored;
    stored.settings().setInt("DistanceToTargetCity", 90);
    stored.load(runScene({kSevenBioms}));
    EXPECT_EQ(stored.component<TileGenerator>("gen").target_distance, 90);
    EXPECT_EQ(stored.settings().getInt("DistanceToTargetCity"), 90);
}

TEST_F(TileGeneratorTest, FirstTileStartsAtTheGeneratorAndEachNextJoinsTheLastOnesEnd) {
    TestEngine local;
    // A tile's position is its midpoint. The first starts at the generator's (5, 3) with length
    // (10, 4), so its midpoint is (10, 5) and its end (15, 7). The second adds half of (6, -2) to
    // that end, which gives (18, 6). The slopes make an error in height show up as well as one in
    // x.
    local.load(
        R"({"templates": [)" + tile("up", "[10, 4]") + "," + tile("down", "[6, -2]") +
        R"(], "objects": [{"id": "gen", "position": [5, 3], "components": [{"type": "TileGenerator"}]}]})");
    TileGenerator& g = local.component<TileGenerator>("gen");
    Object& up = *local.scene().findTemplate("up");
    Object& down = *local.scene().findTemplate("down");
    g.GenTile(&up);
    EXPECT_EQ(g.lastTile->position(), Vec3(10, 5, 0));
    g.GenTile(&down);
    Object& second = *g.lastTile;
    EXPECT_EQ(second.position(), Vec3(18, 6, 0))
        << "the end of the first tile (15, 7) is where the second starts";
    const TileInfo& info = *second.getComponent<TileInfo>();
    EXPECT_FALSE(info.isExample);
    EXPECT_EQ(info.generator.get(), &local.object("gen"));
    EXPECT_TRUE(down.getComponent<TileInfo>()->isExample) << "the template stays a template";
}

TEST_F(TileGeneratorTest, AStretchCountsItsRegularTilesOnly) {
    load({kSevenBioms});
    // Windy's size is drawn from 3 up to but not including 4, so it is 3 on each run of the test,
    // and the border tile laid by the change does not count towards it.
    gen().ChangeBiom(2);
    ASSERT_EQ(gen().currentBiomSize, 3);
    for (int i = 0; i < 4; ++i) {
        gen().GenNewTile();
    }
    // ws is laid by the change; three regular tiles; the fourth call leaves windy (its end tile)
    // for a random biome whose first regular tile follows.
    const std::vector<std::string> names = laid();
    // The total is fixed although the next biome is random, because none of the biomes that can
    // follow windy has a start tile. Only the sixth name varies, so just the first five are
    // compared.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"ws", "w", "w", "w", "we"}));
    EXPECT_NE(gen().currentBiom, 2);
    EXPECT_EQ(gen().currentBiomFilling, 1);
}

TEST_F(TileGeneratorTest, RandomChangesEndInTheOpenDesertWhileQrertonDFIsZero) {
    const std::string bioms = R"(
        {"name": "Desert", "canGen": true, "minBiomSize": 1, "maxBiomSize": 2, "start_tile": "@ds", "tiles": ["@d1"]},
        {"name": "Box", "canGen": false, "tiles": ["@d1"]},
        {"name": "Windy", "canGen": true, "start_tile": "@ws", "end_tile": "@we", "tiles": ["@w"]})";
    t.settings().setInt("DistanceToTargetCity", 100000); // no approach to a city in sight
    load({bioms}, 0);
    // A forced change goes to windy even with the setting at 0; only the change without an
    // argument is steered back to the desert.
    gen().ChangeBiom(2);
    gen().ChangeBiom();
    EXPECT_EQ(gen().currentBiom, 0);
    EXPECT_EQ(laid(), (std::vector<std::string>{"ws", "we", "ds"}))
        << "windy's end tile, then the desert's start";
    // The desert's stretch is one tile long, so these calls keep running into its end and ask for
    // a new biome again and again, not just once.
    for (int i = 0; i < 50; ++i) {
        gen().GenNewTile();
        EXPECT_EQ(gen().currentBiom, 0);
    }
}

TEST_F(TileGeneratorTest, RandomChangesNeverRepeatTheBiomeNorPickOneThatCannotGenerate) {
    load({kSevenBioms});
    // These are the indices of the biomes with canGen set. The bosses 1 and 4 and the city 5 are
    // left out, so a random change must not reach them.
    const std::set<int> generated{0, 2, 3, 6};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int before = gen().currentBiom;
        gen().ChangeBiom();
        EXPECT_NE(gen().currentBiom, before);
        EXPECT_TRUE(generated.count(gen().currentBiom)) << gen().currentBiom;
        seen.insert(gen().currentBiom);
    }
    // Comparing whole sets also proves that each permitted biome does come up; 300 changes make it
    // practically certain that none is missed by chance.
    EXPECT_EQ(seen, generated);
}

TEST_F(TileGeneratorTest, WithNoOtherBiomeToGoToTheDunesStayAndSayWhy) {
    const std::string lonely = R"({"name": "Desert", "canGen": true, "tiles": ["@d1"]},
                                  {"name": "Box", "canGen": false, "tiles": ["@d2"]})";
    load({lonely});
    // The desert is entered by force first, so the random change that follows has only the box
    // left, which cannot generate. The generator then keeps the biome, logs the reason and draws a
    // new size, at least the default minimum of 2.
    gen().ChangeBiom(0);
    gen().ChangeBiom();
    EXPECT_EQ(gen().currentBiom, 0);
    EXPECT_TRUE(t.logged("no other biome can follow biome 0"));
    EXPECT_GE(gen().currentBiomSize, 2) << "the stretch starts anew";
    gen().ChangeBiom(9);
    EXPECT_EQ(gen().currentBiom, 0) << "a forced change to a biome the table lacks is refused";
    EXPECT_TRUE(t.logged("there is no biome 9 in the table"));

    // Here the table has no biome that can generate, so the start finds none to pick and asks for
    // index -1. That is refused like any index outside the table, and lastTile stays empty.
    TestEngine barren;
    barren.settings().setInt("QrertonDF", 1);
    barren.load(runScene({R"({"name": "Box", "canGen": false, "tiles": ["@d2"]})"}));
    TileGenerator& g = barren.component<TileGenerator>("gen");
    g.SrartGen();
    EXPECT_FALSE(g.lastTile) << "with no biome to start in, nothing is laid";
    EXPECT_TRUE(barren.logged("there is no biome -1 in the table"));
}

TEST_F(TileGeneratorTest, StretchSizesComeFromTheHalfOpenRange) {
    struct Case {
        const char* sizes;
        std::set<int> expected;
    };
    // The lower bound is included and the upper one is not: 3 to 4 can only give 3. An empty range
    // such as 4 to 4 gives the lower bound instead of failing. The text is added to the biome's
    // object after other fields, hence its leading comma.
    const Case cases[] = {
        {"", {2, 3, 4}}, // the defaults: 2 to 5, never 5
        {R"(, "minBiomSize": 3, "maxBiomSize": 4)", {3}},
        {R"(, "minBiomSize": 4, "maxBiomSize": 4)", {4}},
    };
    for (const Case& c : cases) {
        TestEngine local;
        local.load(runScene(
            {std::string(R"({"name": "Desert", "canGen": true, "tiles": ["@d1"])") + c.sizes + "}"}));
        TileGenerator& g = local.component<TileGenerator>("gen");
        std::set<int> drawn;
        // Forcing the biome it is already in is allowed and draws a new size each time. 200 draws
        // are enough for each size in the range to turn up, so the sets can be compared exactly.
        for (int i = 0; i < 200; ++i) {
            g.ChangeBiom(0);
            drawn.insert(static_cast<int>(g.currentBiomSize));
            EXPECT_EQ(g.currentBiomFilling, 0);
        }
        EXPECT_EQ(drawn, c.expected) << c.sizes;
    }
}

TEST_F(TileGeneratorTest, TheApproachBeginsTwentyUnitsBeforeTheJourneysEndAndIsEnteredAnewEachTile) {
    struct Case {
        int journey;
        std::size_t desertTiles; // laid before the approach: the first whose end is 20 short of the journey
    };
    // Tiles are 10 long, so the thirteenth ends at 130, the first end at or past 149 - 20 = 129.
    // For 90 the limit is 70, reached exactly by the seventh tile, and for 25 it is 5, passed by
    // the first.
    const Case cases[] = {{149, 13}, {90, 7}, {25, 1}};
    // A stretch of 100 tiles cannot run out before the approach, so the only change of biome comes
    // from the distance. The unused biomes are there to put the city at index 5.
    const std::string bioms = R"({"name": "Desert", "canGen": true, "minBiomSize": 100, "maxBiomSize": 101,
        "tiles": ["@d1"]}, {"name": "Box", "tiles": ["@d1"]}, {"name": "Windy", "tiles": ["@d1"]},
        {"name": "Moon", "tiles": ["@d1"]}, {"name": "Pepe", "tiles": ["@d1"]},
        {"name": "City", "start_tile": "@cs", "end_tile": "@ce", "tiles": ["@c"]})";
    for (const Case& c : cases) {
        TestEngine local;
        local.settings().setInt("DistanceToTargetCity", c.journey);
        local.load(runScene({bioms}));
        // One frame lets the score take its start point, which the distance is measured from.
        local.step();
        TileGenerator& g = local.component<TileGenerator>("gen");
        std::size_t calls = 0;
        // The bound of 100 calls ends the loop if the approach does not begin, so a failure shows
        // up as a wrong count and not as a test that hangs.
        while (g.currentBiom != TileGenerator::kTargetCity && calls < 100) {
            g.GenNewTile();
            ++calls;
        }
        // The extra call is the one that enters the city: it finds the last end past the limit,
        // changes biome and lays both cs and c.
        EXPECT_EQ(calls, c.desertTiles + 1) << "journey " << c.journey;
        g.GenNewTile();
        g.GenNewTile();
        std::vector<std::string> names;
        for (TileInfo* info : local.scene().componentsOf<TileInfo>()) {
            if (!info->isExample) {
                names.push_back(info->object().name());
            }
        }
        std::vector<std::string> expected(c.desertTiles, "d1");
        // Each later call enters the city again although it is already there, so it lays the end
        // tile, the start tile and one regular tile. One entry and two repeats give these eight
        // names.
        expected.insert(expected.end(), {"cs", "c", "ce", "cs", "c", "ce", "cs", "c"});
        EXPECT_EQ(names, expected) << "journey " << c.journey;
    }
}

TEST_F(TileGeneratorTest, FrameStepLaysAtMostOneTileAFrameUntilGenDistanceAhead) {
    // One-tile desert stretches without borders: every call lays exactly one tile.
    load({kSevenBioms, R"("genDistance": 30)"}, 0);
    t.step(3);
    EXPECT_TRUE(laid().empty()) << "nothing before the dunes are started";
    gen().SrartGen();
    ASSERT_EQ(laid().size(), 2u); // midpoints 5 and 15
    // The start leaves the last midpoint at 15. The first frame lays one at 25 and the second one
    // at 35, which is past 30, so the last two frames add nothing.
    std::vector<std::size_t> counts;
    for (int i = 0; i < 4; ++i) {
        t.step();
        counts.push_back(laid().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 4, 4, 4})) << "laid until the last midpoint is 30 ahead";

    // The last tile's position is checked here and not the number of tiles, because with the toad
    // at 100 the older ones are far enough behind to be removed in the same frames.
    t.object("toad").setPosition({100, 0, 0});
    t.step();
    EXPECT_EQ(gen().lastTile->position().x, 45);
    t.step();
    EXPECT_EQ(gen().lastTile->position().x, 55) << "one tile a frame, however far behind the dunes are";
}

TEST_F(TileGeneratorTest, TilesFarBehindAreRemovedButNeverTheLastTile) {
    // Without a target the generator lays nothing by itself; the tiles still watch the toad.
    load({kSevenBioms, R"("genDistance": 30)"}, 0);
    // Clearing the target keeps the frame step from adding tiles, so a change in the number laid
    // can only come from removal.
    gen().Target.reset();
    gen().ChangeBiom(0);
    for (int i = 0; i < 4; ++i) {
        gen().GenNewTile();
    }
    const std::vector<std::string> all = laid();
    ASSERT_EQ(all.size(), 4u); // midpoints 5, 15, 25, 35, each 10 long
    // The limit is genDistance plus the tile's length, 40. The tile at 5 is 50 behind and goes;
    // the one at 15 is exactly 40 behind and stays, as the comparison is strict.
    t.object("toad").setPosition({55, 0, 0});
    t.step();
    EXPECT_EQ(laid().size(), 3u) << "only the tile whose midpoint is more than 30 + 10 behind goes";
    // All the tiles are now past the limit. The last one has to survive because the next tile
    // takes its start from that tile's end.
    t.object("toad").setPosition({5000, 0, 0});
    t.step();
    ASSERT_EQ(laid().size(), 1u);
    EXPECT_EQ(gen().lastTile->position().x, 35) << "the last tile stays, however far behind";
}

TEST_F(TileGeneratorTest, LaidTilesCarryThePlaceNameOfTheirBiome) {
    load({kSevenBioms});
    gen().ChangeBiom(2);
    gen().GenNewTile();
    gen().ChangeBiom(0);
    gen().GenNewTile();
    std::vector<std::string> places;
    for (TileInfo* info : t.scene().componentsOf<TileInfo>()) {
        if (!info->isExample) {
            places.push_back(info->biome_name);
        }
    }
    // Border tiles show the names from their templates and regular ones the name of their biome.
    // Leaving windy lays its end tile, while the desert has no start tile here, so its regular
    // tile follows directly.
    EXPECT_EQ(places, (std::vector<std::string>{"into wind", "Windy", "out of wind", "Desert"}));
}

// d2 waits for a share of the journey, or for a number of journeys ridden.
TEST(TileGeneratorWaits, ATileThatWaitsIsLaidOnlyFromItsShareOfTheJourneyAndAfterItsJourneysRidden) {
    const struct {
        const char* waits;
        int legsRidden;
        bool inFirstHalf;
        bool inSecondHalf;
    } cases[] = {
        {R"("fromShare": 0.5)", 0, false, true},
        {R"("fromLeg": 2)", 1, false, false},
        {R"("fromLeg": 2)", 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.waits) + " after " + std::to_string(c.legsRidden) + " journeys");
        TestEngine t;
        t.settings().setInt("DistanceToTargetCity", 400);
        t.settings().setInt("LegsRidden", c.legsRidden);
        // One long desert stretch with both tiles in it covers the whole test, so whether d2
        // appears depends on its waiting condition and not on a change of biome.
        const std::string scene = runScene({R"({"name": "Desert", "canGen": true, "minBiomSize": 100,
            "maxBiomSize": 101, "tiles": ["@d1", "@d2"]}, {"name": "Box", "tiles": ["@d1"]},
            {"name": "Windy", "tiles": ["@d1"]}, {"name": "Moon", "tiles": ["@d1"]}, {"name": "Pepe", "tiles": ["@d1"]},
            {"name": "City", "tiles": ["@c"]})"});
        // This must match the end of what tile() writes, character for character. The search
        // starts at d2's id, so only that template gets the condition; if the text were not found,
        // replace would throw std::out_of_range.
        const std::string plain = R"("tileLength": [10, 0]}}]})";
        std::string waiting = scene;
        const auto d2 = waiting.find(R"("id": "d2")");
        waiting.replace(waiting.find(plain, d2), plain.size(),
                        R"("tileLength": [10, 0], )" + std::string(c.waits) + "}}]}");
        t.settings().setInt("QrertonDF", 0);
        t.load(waiting);
        t.step(); // the score takes its start point
        // 36 tiles reach 360, short of the 380 where the approach to the city would begin. That
        // puts 20 tiles in the first half of the journey and 16 in the second, enough for d2 to
        // turn up in each where it is allowed.
        for (int i = 0; i < 36; ++i) {
            t.component<TileGenerator>("gen").GenNewTile();
        }
        int before = 0, after = 0;
        for (TileInfo* info : t.scene().componentsOf<TileInfo>()) {
            if (!info->isExample && info->object().name() == "d2") {
                // A tile is sorted by where it starts, the same point its share of the journey is
                // judged from: half of 400 is 200, and a tile starting exactly there belongs to
                // the second half.
                const int startsAt = t.component<Score>("toad").GetDist(info->startPoint());
                (startsAt < 200 ? before : after) += 1;
            }
        }
        EXPECT_EQ(before > 0, c.inFirstHalf);
        EXPECT_EQ(after > 0, c.inSecondHalf);
    }
}

} // namespace
} // namespace toad
