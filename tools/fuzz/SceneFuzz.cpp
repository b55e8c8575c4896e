// Fuzz entry for the scene loader: any text must be built into a scene or refused with named
// faults, never crash, hang or recurse without a bound. A scene that stands is also put to the
// components' own rules, as toad-scenecheck does. Nothing runs: no creation or start step.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

#include <SDL_log.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One engine for every input, on a scratch data folder removed at exit. Parts named by "include"
// are read from a folder of a few small parts (see CMakeLists.txt).
class FuzzEngine {
  public:
    FuzzEngine() {
        char scratch[] = "/tmp/toad-scene-fuzz-XXXXXX";
        if (::mkdtemp(scratch) == nullptr) {
            std::abort();
        }
        m_dataDir = scratch;
        toad::EngineOptions options;
        options.dataDir = m_dataDir;
        options.scenesDir = TOAD_SCENE_INCLUDES;
        options.openAudioDevice = false; // loading plays nothing
        m_engine = std::make_unique<toad::Engine>(std::move(options));
    }
    ~FuzzEngine() {
        m_engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    toad::Engine& engine() { return *m_engine; }

  private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<toad::Engine> m_engine;
};

toad::Engine& fuzzEngine() {
    static FuzzEngine engine;
    return engine.engine();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Millions of inputs: the engine's own lines would only slow the run down.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
    fuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    toad::Engine& engine = fuzzEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> faults;
    toad::Scene scene(engine, "Fuzz");
    if (toad::SceneLoader::load(scene, text, "Fuzz.json", faults, engine.scenesDir())) {
        scene.forEachComponent(
            true, [&](const toad::Component& component) { component.reportSceneFaults(faults); });
    }
    return 0;
}
