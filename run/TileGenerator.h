#pragma once

#include "platform/core/Component.h"
#include "run/Biom.h"

#include <vector>

namespace toad {

class Score;

// Lays the endless dunes ahead of the toad: stretches of biomes, each a random number of
// regular tiles drawn from the biome's own set, opened by its start tile and closed by its end
// tile. Once the laid dunes come near the journey's end, the approach to the target city
// follows. Tiles join end to start, so a tile that climbs raises everything after it.
class TileGenerator : public Component {
  public:
    ObjectRef Target;
    Ref<Score> score;
    // A tile is laid while the last one's midpoint is less than this far ahead of the toad;
    // tiles further than this (plus their length) behind it are removed.
    float genDistance = 0;
    std::vector<Biom> bioms;
    int currentBiom = -1;
    float currentBiomSize = 0;
    float currentBiomFilling = 0;
    ObjectRef lastTile;
    int target_distance = 0;
    // The ride's stage at a point: its share of the journey (0 at the start, 1 at the target
    // city) plus `stagePerLeg` for every journey the player has ridden to its end, at most
    // `maxLegStage`. Tiles and hazards that wait for a stage come later in a leg and earlier
    // on later legs.
    float stagePerLeg = 0;
    float maxLegStage = 0;
    // Within this many distance units of the run's start no hazard stands, whatever the stage.
    int calmDistance = 0;

    // Biomes with fixed roles in the table; 1 and 4, the boss stretches, are entered by the bosses.
    static constexpr int kNoBiom = -1;    // before the first tile; as an argument, a random change
    static constexpr int kOpenDesert = 0; // the only one a random change picks while "QrertonDF" is 0
    static constexpr int kTargetCity = 5;
    // The approach to the target city begins this many distance units before the journey's end.
    static constexpr int kApproachDistance = 20;
    // The journey's length when none is stored yet.
    static constexpr int kDefaultJourney = 149;

    void SrartGen();
    void GenNewTile();
    void ChangeBiom(int i = kNoBiom);
    void GenTile(Object* example);
    int RandomInt(int minV, int maxV);

    float stageAt(Vec3 point) const;
    bool calmAt(Vec3 point) const;

    void onCreate() override;
    void onFrame() override;

  private:
    void nameRegularTiles();
    int drawGeneratedBiom(int previous);
    bool anotherBiomCanGen(int previous) const;
    bool approachReached() const;
    std::vector<Object*> tilesDueAt(const Biom& biom, float stage) const;
    const Biom* biomAt(int index) const;
    void logMissingBiom(int index) const;
    Vec3 placeFor(Vec3 tileLength) const;

    int m_legsRidden = 0;
    float m_legStage = 0;
};

} // namespace toad
