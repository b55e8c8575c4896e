#pragma once

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace toad {

class Scene;
class VirtualCamera;

// The orthographic camera that shows the world. Its object's position is the centre of the
// view; `size` is half the visible height in world units, and the width follows from the
// game's 16:9 picture. Each late step, and again just before drawing, the active virtual
// camera with the highest priority places it and sets its size.
class Camera : public Component {
  public:
    float size = 5;
    Color background{0.19f, 0.3f, 0.47f, 1};

    // The camera that draws the scene: the first active one, or null.
    static Camera* current(const Scene& scene);

    // The world rectangle the view shows.
    Rect viewBounds() const;
    // Moves the camera to the virtual camera that drives it, if any is active.
    void applyVirtualCameras();
    // The active virtual camera with the highest priority; on equal priorities the one
    // activated last, then the one made last.
    VirtualCamera* drivingCamera() const;

    void onLateFrame() override;
};

} // namespace toad
