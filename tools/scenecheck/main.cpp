// Loads every scene file of a folder and reports every fault of all of them at once.
// Usage: toad-scenecheck [SCENES_FOLDER]   (exit 0: all clean, 1: faults, 2: bad usage)

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/files/DataFolder.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Printable.h"
#include "platform/ui/ControlNames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Looks only at the folder itself, not at its subfolders. Directory order is unspecified, so the
// paths are sorted to keep the report in the same order between runs.
std::vector<std::filesystem::path> sceneFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The scene data's faults that the components' own rules see, each named with its file.
void reportComponentFaults(const toad::Scene& scene, const std::string& fileLabel,
                           std::vector<std::string>& faults) {
    // Collected apart from faults, which already holds entries from earlier files that must not
    // get this file's label.
    std::vector<std::string> found;
    scene.forEachComponent(true,
                           [&](const toad::Component& component) { component.reportSceneFaults(found); });
    for (const std::string& shared : toad::ControlNames::shared(scene)) {
        found.push_back(shared);
    }
    for (auto& fault : found) {
        faults.push_back(fileLabel + ": " + fault);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: toad-scenecheck [SCENES_FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : toad::GameFiles::besideExecutable().scenes();
    // With an error code, a missing path simply yields false and leads to the message below, where
    // the other overload could throw.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "toad-scenecheck: %s is not a folder\n", folder.string().c_str());
        return 2;
    }
    // A writable array, because mkdtemp replaces the X's in place with the name it created.
    char scratch[] = "/tmp/toad-scenecheck-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        std::fprintf(stderr, "toad-scenecheck: cannot make a scratch data folder\n");
        return 2;
    }
    std::vector<std::string> faults;
    std::size_t scenes = 0;
    {
        // The enclosing block destroys the engine before its data folder is removed further down.
        toad::EngineOptions options;
        options.dataDir = scratch;
        options.scenesDir = folder;
        options.openAudioDevice = false; // scenes are checked, not heard
        toad::Engine engine(std::move(options));
        for (const auto& file : sceneFiles(folder)) {
            // Counted before reading, so a file that cannot be read is still part of the total.
            ++scenes;
            std::string error;
            const auto text = toad::readWholeFile(file, error);
            if (!text) {
                faults.push_back(file.string() + ": " + error);
                continue;
            }
            // A new scene for each file, so nothing is carried over from the one before, and it is
            // gone before the engine is.
            toad::Scene scene(engine, file.stem().string());
            // The component rules run only on a scene that loaded; otherwise the loader's result
            // stands alone.
            if (toad::SceneLoader::load(scene, *text, file.string(), faults, folder)) {
                reportComponentFaults(scene, file.string(), faults);
            }
        }
    }
    // The error code keeps a failed clean-up from throwing, and it does not affect the exit
    // status.
    std::filesystem::remove_all(scratch, ec);
    for (const auto& fault : faults) {
        // A fault quotes the scene's own text, which may carry control bytes.
        std::fprintf(stderr, "%s\n", toad::printable(fault).c_str());
    }
    // The summary goes to stdout and the faults to stderr, so the two can be redirected
    // separately.
    std::printf("%zu scene files, %zu faults\n", scenes, faults.size());
    return faults.empty() ? 0 : 1;
}
