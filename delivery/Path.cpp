/*
 * Draws the routes listed in the scene data by copying one example line per tile. At creation the
 * example is hidden and createPath makes the copies, hands each its two ends and remembers it in
 * tiles_obj.
 */
#include "delivery/Path.h"

#include "delivery/ImgLine.h"
#include "platform/core/Scene.h"

namespace toad {

TOAD_COMPONENT(Path) {
    t.field("example", &Path::example);
    t.field("parent", &Path::parent);
    t.field("tiles", &Path::tiles);
    t.op("createPath", &Path::createPath);
}

void Path::onCreate() {
    // Before any start step: the route view, which starts later, adds its own tiles and lines.
    if (Object* line = example.get()) {
        line->setActive(false);
    }
    createPath();
}

void Path::createPath() {
    // Only the references are dropped; the objects themselves are not destroyed.
    tiles_obj.clear();
    const Object* line = example.get();
    if (line == nullptr) {
        return;
    }
    for (const PathTile& tile : tiles) {
        Object& copy = scene().instantiate(*line, parent.get());
        // The example was switched off in onCreate, so its copy is switched on explicitly.
        copy.setActive(true);
        if (ImgLine* route = copy.getComponent<ImgLine>()) {
            route->from = tile.from;
            route->target = tile.target;
            route->obj.reset(&copy);
            // Called last, once both ends and the line's own object are set.
            route->follow();
        }
        tiles_obj.emplace_back(&copy);
    }
}

} // namespace toad
