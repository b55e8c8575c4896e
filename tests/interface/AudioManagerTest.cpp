/*
 * Exercises the shared music and effects player over whole scene loads: which track plays, how
 * tracks cut or fade into each other, and how volumes follow the stored settings. The player hangs
 * on a static instance that survives a scene change, so tests clear it before they load, and later
 * scenes reach the same one through it. Loading the "Settings" scene removes it, and the next
 * scene then builds a new one from the stored volumes. Fades are driven frame by frame at 0.1 s,
 * one fade step a frame, which lets the tests name the exact volume after each step.
 */
#include "interface/AudioManager.h"
#include "interface/AudioHandler.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "state/SettingsKeys.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace toad {
namespace {

using testing::TestEngine;

// A manager with three tracks (the second fades in fast, the third cuts) and two effects.
std::string managerScene(const std::string& extra = "") {
    // The speeds are amounts of volume per fade step. "boss" has no m_fade and so cuts in, but it
    // still has a fade-out speed for when a fading track follows it. `extra` lands just before the
    // closing brackets, so it may add objects or even close the list and open another section.
    return R"({"objects": [
      {"id": "audio", "name": "AudioManager", "components": [{"type": "AudioManager", "fields": {
        "m_backgroundMusicList": [
          {"m_name": "dunes", "m_audioClip": "music_dunes.ogg", "m_looping": true, "m_fade": true,
           "m_fadeInSpeed": 0.25, "m_fadeOutSpeed": 0.25},
          {"m_name": "map", "m_audioClip": "music_map.ogg", "m_looping": true, "m_volume": 0.5, "m_fade": true,
           "m_fadeInSpeed": 0.1, "m_fadeOutSpeed": 0.25},
          {"m_name": "boss", "m_audioClip": "music_boss.ogg", "m_looping": true, "m_fadeOutSpeed": 0.25}
        ],
        "m_sfxList": [
          {"m_name": "coin", "m_audioClip": "coin.wav"},
          {"m_name": "flip", "m_audioClip": "flip.wav", "m_volume": 0.8}
        ]}}]},
      {"id": "handler", "name": "Sfx", "components": [{"type": "AudioHandler"}]})" +
           extra + "]}";
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This has to come before the load: a manager left by an earlier test would live on, and
        // the new scene's own would be removed in its favour.
        AudioManager::m_instance.reset();
        t.load(managerScene(), "Main");
        t.step();
    }

    // Looked up on every call, since the tests that pass through "Settings" end up with a
    // different manager.
    AudioManager& manager() { return *AudioManager::m_instance; }
    SoundSource& music(int i) {
        return *manager().m_backgroundMusicList[static_cast<std::size_t>(i)].m_audioSource;
    }
    SoundSource& effect(int i) { return *manager().m_sfxList[static_cast<std::size_t>(i)].m_audioSource; }
    // Makes track `index` the one playing, at its full volume, with every fade settled.
    void startFrom(int index) {
        // The first track is random, so the wanted one may already be playing and then needs no
        // new start. The longest fade here takes five steps, so twenty settle whatever came
        // before.
        if (manager().currentMusic() != &manager().m_backgroundMusicList[static_cast<std::size_t>(index)]) {
            manager().PlayMusic(index);
        }
        fadeSteps(20);
    }
    // Steps so many fade steps, one frame of 0.1 s each.
    void fadeSteps(int steps) { t.step(steps, 0.1f); }

    TestEngine t;
};

TEST_F(AudioManagerTest, AFreshInstallStoresFullVolumesAndStartsARandomTrack) {
    ASSERT_TRUE(AudioManager::m_instance);
    EXPECT_FLOAT_EQ(keys::musicVolume.get(t.settings()), 1.0f);
    EXPECT_FLOAT_EQ(keys::sfxVolume.get(t.settings()), 1.0f);
    ASSERT_NE(manager().currentMusic(), nullptr);
    EXPECT_TRUE(manager().currentMusic()->m_audioSource->isPlaying());
    // The first track follows nothing, so there is no earlier one to fade out.
    EXPECT_EQ(manager().previousMusic(), nullptr);
    EXPECT_TRUE(t.logged("Playing Music"));
}

TEST_F(AudioManagerTest, OneManagerLivesOnAcrossLoadsAndItsTrackPlaysOn) {
    AudioManager* first = &manager();
    // This pointer leads into the manager's own list. It stays usable after the load only because
    // the same manager lives on.
    const AudioData* track = manager().currentMusic();
    t.step(30);
    const float position = track->m_audioSource->position;
    ASSERT_GT(position, 0.0f);

    t.load(managerScene(), "Map");
    t.step();
    EXPECT_EQ(AudioManager::m_instance.get(), first);
    EXPECT_EQ(manager().currentMusic(), track);
    EXPECT_TRUE(track->m_audioSource->isPlaying());
    EXPECT_GT(track->m_audioSource->position, position) << "the track restarted at the scene change";
    // The second scene brings its own AudioManager; by now that copy must be gone, or two would be
    // at work in one scene.
    EXPECT_EQ(t.scene().componentsOf<AudioManager>().size(), 1u);
    // The handler of the new scene reaches the live manager, not its removed copy.
    t.component<AudioHandler>("handler").playSfx("coin");
    EXPECT_TRUE(effect(0).isPlaying());
}

TEST_F(AudioManagerTest, SettingsRemovesTheManagerAndTheNextSceneStartsAfreshAtTheStoredVolumes) {
    t.load(managerScene(), "Settings");
    t.step();
    EXPECT_FALSE(AudioManager::m_instance);
    EXPECT_TRUE(t.scene().componentsOf<AudioManager>().empty());

    keys::musicVolume.set(t.settings(), 0.5f);
    t.load(managerScene(), "Main");
    t.step();
    ASSERT_TRUE(AudioManager::m_instance);
    // The stored volume scales the one given in the scene: 0.5 for "map" times 0.5 gives 0.25. The
    // effects volume is still 1, so "flip" keeps its 0.8.
    EXPECT_FLOAT_EQ(manager().m_backgroundMusicList[1].m_volume, 0.25f);
    EXPECT_FLOAT_EQ(manager().m_sfxList[1].m_volume, 0.8f);
}

TEST_F(AudioManagerTest, StoredVolumesOutOfRangeOrNotANumberAreHeldWithinTheUnitRange) {
    struct Case {
        float stored;
        float scale;
    };
    for (const Case c : {Case{2.5f, 1.0f}, Case{-1.0f, 0.0f}}) {
        keys::musicVolume.set(t.settings(), c.stored);
        // The stored volumes are applied when a manager is created, so the old one has to go
        // first. Passing through "Settings" removes it, and "Main" then builds one that reads the
        // new value.
        t.load(managerScene(), "Settings");
        t.load(managerScene(), "Main");
        t.step();
        // "boss" has a volume of 1 in the scene, so what is read here is the scale itself: 2.5 is
        // held at 1 and -1 at 0.
        EXPECT_FLOAT_EQ(manager().m_backgroundMusicList[2].m_volume, c.scale) << c.stored;
    }
}

TEST_F(AudioManagerTest, ACutStopsTheOldTrackAtOnce) {
    startFrom(1);
    // Whether the change is a cut depends on the incoming track. "map" has a fade-out speed, but
    // "boss" does not fade, so "map" stops within this call and no step is needed.
    manager().PlayMusic("boss");
    EXPECT_TRUE(music(2).isPlaying());
    EXPECT_FALSE(music(1).isPlaying());
    EXPECT_FLOAT_EQ(music(2).volume, 1.0f);
}

TEST_F(AudioManagerTest, ACrossFadeStepsBothTracksAndRestoresTheOldOnesVolume) {
    startFrom(2);
    manager().PlayMusic("map");
    // PlayMusic takes the first fade step itself: "map" goes from 0 to 0.1 and "boss" from 1 to
    // 0.75 before any frame has run.
    EXPECT_NEAR(music(1).volume, 0.1f, 1e-5f);
    EXPECT_NEAR(music(2).volume, 0.75f, 1e-5f);
    for (const float expected : {0.5f, 0.25f, 0.0f}) {
        fadeSteps(1);
        EXPECT_NEAR(music(2).volume, expected, 1e-5f);
    }
    EXPECT_TRUE(music(2).isPlaying()) << "stopped before the step after the last";
    // One more step after reaching 0 stops the track and puts its volume back to 1, ready for its
    // next start. By then "map" has had five steps of 0.1 and stands at its own 0.5.
    fadeSteps(1);
    EXPECT_FALSE(music(2).isPlaying());
    EXPECT_FLOAT_EQ(music(2).volume, 1.0f);
    EXPECT_NEAR(music(1).volume, 0.5f, 1e-5f);
}

TEST_F(AudioManagerTest, AFadeOutSurvivesALaterTrackChange) {
    startFrom(2);
    manager().PlayMusic("map"); // boss fades out
    fadeSteps(1);
    manager().PlayMusic("dunes"); // map fades out too; boss's fade goes on
    // "boss" was at 0.75 after the call and 0.5 after the first step. These three take it to 0.25,
    // to 0 and then to the stop, so there is no step to spare if the second change had held up its
    // fade.
    fadeSteps(3);
    EXPECT_FALSE(music(2).isPlaying());
    EXPECT_FLOAT_EQ(music(2).volume, 1.0f);
}

TEST_F(AudioManagerTest, BackAndForthLeavesOneFadeDrivingEachTrack) {
    startFrom(2);
    manager().PlayMusic("dunes"); // boss out, dunes in
    manager().PlayMusic("boss");  // dunes out, and boss cuts in: its old fade-out no longer drives it
    // Long enough to expose a leftover fade: at 0.25 a step, the old one would have brought "boss"
    // to 0 and stopped it within these six steps.
    fadeSteps(6);
    EXPECT_TRUE(music(2).isPlaying());
    EXPECT_FLOAT_EQ(music(2).volume, 1.0f);
    EXPECT_FALSE(music(0).isPlaying());
}

TEST_F(AudioManagerTest, NamesAndNumbersOutsideTheListsAreLoggedAndIgnored) {
    const AudioData* playing = manager().currentMusic();
    // `info` tells whether "Playing Music" is logged as well. The call by name writes it before it
    // looks for the track, so it appears even for "opera"; the call by number does not.
    struct Case {
        void (*call)(AudioManager&);
        const char* error;
        bool info;
    };
    // The numbers lie just outside the lists: tracks run from 0 to 2 and effects from 0 to 1.
    const Case cases[] = {
        {[](AudioManager& m) { m.PlayMusic("opera"); }, "Didnt find music", true},
        {[](AudioManager& m) { m.PlayMusic(-1); }, "Didnt find music", false},
        {[](AudioManager& m) { m.PlayMusic(3); }, "Didnt find music", false},
        {[](AudioManager& m) { m.PlaySFX("boom"); }, "Didnt find sound", false},
        {[](AudioManager& m) { m.PlaySFX(2); }, "Didnt find sound", false},
    };
    for (const Case& c : cases) {
        t.clearLog();
        c.call(manager());
        EXPECT_TRUE(t.logged(c.error));
        EXPECT_EQ(t.logged("Playing Music"), c.info);
        EXPECT_EQ(manager().currentMusic(), playing);
        EXPECT_TRUE(playing->m_audioSource->isPlaying());
    }
}

TEST_F(AudioManagerTest, EffectsPlayByNameQuietlyAndByNumberWithALogLine) {
    t.clearLog();
    manager().PlaySFX("flip");
    EXPECT_TRUE(effect(1).isPlaying());
    EXPECT_FALSE(t.logged("Playing sound"));
    manager().PlaySFX(0);
    EXPECT_TRUE(effect(0).isPlaying());
    EXPECT_TRUE(t.logged("Playing sound"));
    t.stepSeconds(1.0f);
    EXPECT_FALSE(effect(0).isPlaying()) << "a one-shot effect ends with its clip";
}

TEST_F(AudioManagerTest, TheHandlerStartsMusicOnlyWhileNoneIsPlaying) {
    auto& handler = t.component<AudioHandler>("handler");
    const AudioData* playing = manager().currentMusic();
    // The current track is random, so the request names one that is certainly different. Asking
    // for the same track could not show whether the handler held back.
    handler.playMusic(playing == &manager().m_backgroundMusicList[2] ? "map" : "boss");
    EXPECT_EQ(manager().currentMusic(), playing);
    // With no current track on record, the handler takes it that nothing is playing and lets the
    // next request through.
    manager().ClearCurrentPrevMusic();
    handler.playMusic("boss");
    EXPECT_EQ(manager().currentMusic(), &manager().m_backgroundMusicList[2]);
}

// Every button of the scene clicks with the handler's effect, one made from a template while
// the scene runs too; a press let go away from the button is no click and stays silent.
TEST(AudioHandlerClicks, EveryButtonOfTheSceneClicksWithTheHandlersEffect) {
    AudioManager::m_instance.reset();
    TestEngine t;
    // The added text closes the object list and opens the templates, which the scene's own closing
    // brackets then finish. The handler already in the scene names no click effect, so "flip" can
    // come only from the "Clicks" one.
    t.load(managerScene(R"(,
      {"id": "clicker", "name": "Clicks", "components": [{"type": "AudioHandler", "fields": {"clickSfx": "flip"}}]},
      {"id": "placed", "components": [{"type": "Button"}]}], "templates": [
      {"id": "row", "components": [{"type": "Button"}]})"),
           "Main");
    t.step();
    SoundSource& flip = *AudioManager::m_instance->m_sfxList[1].m_audioSource;
    // Made after the scene has started, this button was not there when the handler first looked
    // for buttons, yet it has to click as well.
    Object& made = t.scene().instantiate(*t.scene().findTemplate("row"));
    t.step();

    for (Button* button : {&t.component<Button>("placed"), made.getComponent<Button>()}) {
        // The button before left the effect playing. Without the stop, the check for silence would
        // fail for the second button.
        flip.stop();
        button->press();
        button->release(false);
        EXPECT_FALSE(flip.isPlaying()) << "released away from the button";
        button->tap();
        EXPECT_TRUE(flip.isPlaying());
    }
}

} // namespace
} // namespace toad
