#pragma once

#include <string>
#include <vector>

namespace toad {

class Scene;

// An input file and the web page press controls (buttons, bars) by their object names, and a name
// finds the shown control of that name first (Scene::findByName). Controls that share a name
// make a press land on another than the one meant, so a scene's are told at load, and the
// scene check counts them as faults.
class ControlNames {
  public:
    // One line for each name that several controls of the scene carry, saying how many.
    static std::vector<std::string> shared(const Scene& scene);
};

} // namespace toad
