#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace toad {

class Scene;

// Builds a scene from its JSON scene data:
//   {"physics": {"gravity": [x, y], "ignore": [[layerA, layerB], ...]},
//    "include": ["parts/File.json", ...],
//    "templates": [OBJECT...], "objects": [OBJECT...]}
//   OBJECT: {"id", "name", "tag", "layer", "active", "position", "rotation" (degrees), "scale",
//            "components": [{"type": T, "fields": {...}}], "children": [OBJECT...]}
//        or {"copy": "@templateId", ...the same keys, overriding the copy's own...}
// Nothing runs: the engine runs the creation and start steps once the whole scene stands.
// Every fault is reported, each naming the file, the object and the field.
class SceneLoader {
  public:
    // Part files named by "include" are read from `includeDir` (the scenes folder). The text of a
    // scene file names its `file`: the files' parsed form is kept for later loads of the process.
    static bool load(Scene& scene, std::string_view json, const std::string& fileLabel,
                     std::vector<std::string>& errors, const std::filesystem::path& includeDir = {},
                     const std::filesystem::path& file = {});
};

} // namespace toad
