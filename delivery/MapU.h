#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

class City;
class ImgLine;
class Label;

// The map marker (tagged "MapU"): it stands under the current city, carries the route line to
// the target (its ImgLine), and shows the journey's length. A player who has just arrived gets
// a random neighbour as the target on the first frame.
class MapU : public Component {
  public:
    Ref<City> cur_city;
    Ref<City> target_city;
    Ref<Label> distance_text;
    ObjectRef map; // the map panel that holds the markers
    float cur_city_offset = 0.4f;

    // Stores the current city and opens the cargo screen.
    void changeCargo();
    // Makes `city` the target: the route line points at it and the distance shows.
    void aimAt(City& city, int distance);
    void showDistance(int distance);
    ImgLine* routeLine() const;

    // The cities check the stored route silently, one each: the map says once what it set aside.
    void onCreate() override;
    void onLateFrame() override;

  private:
    void pickRandomTarget(City& current);
    void followCurrentCity(const City& current);

    bool m_reportedNoNeighbours = false;
};

} // namespace toad
