#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class Label;

// The numbers of the current run: trick points, distance from the start point and their sum,
// the on-screen table of recent awards with a flying number per award, and the best values.
class Score : public Component {
  public:
    ObjectRef target;
    int finalScore = 0;
    int score = 0;
    int highScore = 0;
    int highDist = 0;
    float distance = 0;
    float distanceFactor = 1;
    Vec3 startPos;
    Ref<Label> scoreText;
    Ref<Label> distanceText;
    ObjectRef addScoreExample;
    ObjectRef scoreBodyExample;
    ObjectRef scoreDed;
    std::vector<ObjectRef> aaaa;
    float scoreTimer = 0;
    float cleanScoreTime = 0;
    int target_distance = 0;

    // Rows of the award table stand this far apart, the newest at the bottom.
    static constexpr float kRowSpacing = 20;
    // `cleanScoreTime` during a flight: the table keeps every award until the toad rides again.
    static constexpr float kKeepRowsInFlight = 9999;

    void AddScore(int i, const std::string& comment = "");
    // The distance of an object's position (the target's when null) or of a point from the start.
    int GetDist(const Object* t = nullptr) const;
    int GetDist(Vec3 t) const;
    void RefreshHighScore();
    void ClearTable();

    void onStart() override;
    void onFrame() override;

  private:
    void ageTable();
    void addRow(int i, const std::string& comment);
    void launchFlyingNumber(int i);
    void refreshTexts();
};

} // namespace toad
