#include "delivery/ImgLine.h"

#include <cmath>

namespace toad {

TOAD_COMPONENT(ImgLine) {
    t.field("from", &ImgLine::from);
    t.field("target", &ImgLine::target);
    t.field("obj", &ImgLine::obj);
}

void ImgLine::follow() {
    Object* line = obj.get();
    const Object* start = from.get();
    const Object* end = target.get();
    if (line == nullptr || start == nullptr || end == nullptr) {
        return; // a route to a city that has no marker has no line
    }
    const Vec3 a = start->position();
    const Vec2 d = end->position().xy() - a.xy();
    line->setPosition(a);
    line->setRotation(Quat::fromAngle(std::atan2(d.y, d.x) * 57.29578f));
    line->setLocalScale({d.length(), line->localScale().y, 0});
}

} // namespace toad
