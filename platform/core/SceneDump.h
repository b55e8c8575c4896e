#pragma once

#include <string>

namespace toad {

class Scene;

// The whole live scene as JSON: every object with every declared field's current value.
std::string dumpScene(const Scene& scene, long long frame, double time, int indent = 1);

} // namespace toad
