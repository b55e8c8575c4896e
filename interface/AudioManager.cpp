/*
 * Keeps one manager alive, builds a sound source for each track and effect, and plays them by name
 * or index. Creation settles which manager lives on, scales the records by the stored volumes and
 * then copies them into their sources. A music request goes through switchTo, which moves the
 * current index to the previous one, and on to PlayNextMusicTrack, which cuts or fades between the
 * two. The fadeGeneration in each record settles who drives its source: whoever raised it last.
 */
#include "interface/AudioManager.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "state/SettingsKeys.h"
#include "state/StoredVolume.h"

namespace toad {

TOAD_COMPONENT(AudioManager) {
    t.field("m_backgroundMusicList", &AudioManager::m_backgroundMusicList);
    t.field("m_sfxList", &AudioManager::m_sfxList);
    t.op("PlayMusic", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlayMusic));
    t.op("PlayMusic", static_cast<void (AudioManager::*)(int)>(&AudioManager::PlayMusic));
    t.op("PlaySFX", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlaySFX));
    t.op("PlaySFX", static_cast<void (AudioManager::*)(int)>(&AudioManager::PlaySFX));
    t.op("PlayNextMusicTrack", &AudioManager::PlayNextMusicTrack);
    t.op("ClearCurrentPrevMusic", &AudioManager::ClearCurrentPrevMusic);
}

Ref<AudioManager> AudioManager::m_instance;

namespace {
constexpr float kFadeStep = 0.1f;
constexpr const char* kSettingsScene = "Settings";

int findByName(const std::vector<AudioData>& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].m_name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool inRange(const std::vector<AudioData>& list, int index) {
    // The index -1, which stands for no track, fails here, and that is how track comes to return
    // null for it.
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}
} // namespace

void AudioManager::onCreate() {
    object().keepAcrossLoads();
    const bool live = claimInstance();
    // The scaling must come before SetUpAudioArray, which copies m_volume into the source; done
    // later, the source would keep the unscaled level.
    SetUpVolume(m_backgroundMusicList, storedVolume(keys::musicVolume));
    SetUpAudioArray(m_backgroundMusicList);
    SetUpVolume(m_sfxList, storedVolume(keys::sfxVolume));
    SetUpAudioArray(m_sfxList);
    m_currentMusic = -1;
    m_prevMusic = -1;
    // A copy on its way out stays silent: a random track of its own would be heard for a frame
    // over the music that carries on.
    if (live && !m_backgroundMusicList.empty()) {
        PlayMusic(random().range(0, static_cast<int>(m_backgroundMusicList.size())));
    }
}

// The instance rule. Returns whether this manager is the one that lives on.
bool AudioManager::claimInstance() {
    AudioManager* existing = m_instance.get();
    if (scene().name() == kSettingsScene) {
        if (existing != nullptr && existing != this) {
            existing->object().remove();
        }
        object().remove();
        m_instance.reset();
        return false;
    }
    if (existing != nullptr && existing != this) {
        object().remove();
        return false;
    }
    m_instance.reset(this);
    return true;
}

float AudioManager::storedVolume(const StoredKey<float>& key) {
    key.initialise(settings(), 1.0f);
    return readVolume(settings(), key);
}

void AudioManager::SetUpVolume(std::vector<AudioData>& list, float volume) {
    for (AudioData& data : list) {
        data.m_volume *= volume;
    }
}

void AudioManager::SetUpAudioArray(std::vector<AudioData>& list) {
    for (AudioData& data : list) {
        Object& holder = scene().createObject(data.m_name, &object());
        auto& source = holder.addComponent<SoundSource>();
        source.setClip(data.m_audioClip);
        source.setVolume(data.m_volume);
        source.setPitch(data.m_pitch);
        source.setLoop(data.m_looping);
        data.m_object.reset(&holder);
        data.m_audioSource.reset(&source);
    }
}

const AudioData* AudioManager::track(int index) const {
    return inRange(m_backgroundMusicList, index) ? &m_backgroundMusicList[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

AudioData* AudioManager::track(int index) {
    return inRange(m_backgroundMusicList, index) ? &m_backgroundMusicList[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

void AudioManager::PlayMusic(const std::string& _name) {
    log().info("Playing Music");
    const int index = findByName(m_backgroundMusicList, _name);
    if (index < 0) {
        log().error("Didnt find music");
        return;
    }
    switchTo(index);
}

void AudioManager::PlayMusic(int _id) {
    if (!inRange(m_backgroundMusicList, _id)) {
        log().error("Didnt find music");
        return;
    }
    log().info("Playing Music");
    switchTo(_id);
}

void AudioManager::switchTo(int index) {
    // The old index must be saved before it is overwritten. From -1 and -1, playing 2 gives
    // previous -1 and current 2; playing 0 next gives previous 2 and current 0.
    m_prevMusic = m_currentMusic;
    m_currentMusic = index;
    PlayNextMusicTrack();
}

void AudioManager::PlayNextMusicTrack() {
    AudioData* current = track(m_currentMusic);
    if (current == nullptr) {
        return;
    }
    // The new track takes its source back from a fade-out still running on it, and a cut brings
    // it in at its own volume, not at whatever that fade had left.
    ++current->fadeGeneration;
    if (current->m_audioSource) {
        current->m_audioSource->play();
        if (!current->m_fade) {
            current->m_audioSource->setVolume(current->m_volume);
        }
    }
    AudioData* previous = track(m_prevMusic);
    const bool previousPlays = previous != nullptr && previous->m_audioSource;
    // The new track's m_fade decides for both sides: without it the old source stops at once,
    // whatever the old record says.
    if (!current->m_fade) {
        if (previousPlays) {
            previous->m_audioSource->stop();
        }
        return;
    }
    FadeIn(*current);
    if (previousPlays) {
        FadeOut(*previous);
    }
}

void AudioManager::playEffect(const std::string& name) {
    if (AudioManager* manager = m_instance.get()) {
        manager->PlaySFX(name);
    }
}

void AudioManager::playTrack(const std::string& name) {
    if (AudioManager* manager = m_instance.get()) {
        manager->PlayMusic(name);
    }
}

void AudioManager::PlaySFX(const std::string& _name) {
    const int index = findByName(m_sfxList, _name);
    if (index < 0) {
        log().error("Didnt find sound");
        return;
    }
    if (auto& source = m_sfxList[static_cast<std::size_t>(index)].m_audioSource) {
        source->play();
    }
}

void AudioManager::PlaySFX(int _id) {
    if (!inRange(m_sfxList, _id)) {
        log().error("Didnt find sound");
        return;
    }
    log().info("Playing sound");
    if (auto& source = m_sfxList[static_cast<std::size_t>(_id)].m_audioSource) {
        source->play();
    }
}

// Forgets the indices and leaves the sources as they are. The next track change then finds no
// previous track to stop or fade, and currentMusic returns null, which lets
// AudioHandler::playMusic start a track.
void AudioManager::ClearCurrentPrevMusic() {
    m_currentMusic = -1;
    m_prevMusic = -1;
}

// A fade drives one source's volume in steps. Fades are never cancelled by a later track change,
// but a newer fade of the same source takes over from an older one, so one change drives at most
// two sources (the new track and the old) and rapid changes never leave two fades fighting over
// one source.
void AudioManager::FadeIn(AudioData& data) {
    // Raising the count ends an older fade of this record at its next loop test; the routine holds
    // the new number as mine and runs while the two agree.
    const std::uint64_t generation = ++data.fadeGeneration;
    // The lambda captures nothing: a coroutine's parameters are kept in its frame, while captures
    // would be gone with the temporary lambda after this statement. The reference d points at the
    // list's own element, so the list must not be resized while a fade runs.
    startRoutine([](AudioData& d, std::uint64_t mine) -> Routine {
        SoundSource* source = d.m_audioSource.get();
        if (source == nullptr) {
            co_return;
        }
        source->setVolume(0);
        float t = 0;
        // With m_volume 0.5 and a speed of 0.25 the steps set 0.25 and then 0.5, and the next test
        // ends the loop. The speed must be above 0, or the volume never rises.
        while (d.fadeGeneration == mine && d.m_audioSource && d.m_audioSource->volume < d.m_volume) {
            t += d.m_fadeInSpeed;
            d.m_audioSource->setVolume(t);
            co_await WaitSeconds{kFadeStep};
        }
    }(data, generation));
}

void AudioManager::FadeOut(AudioData& data) {
    const std::uint64_t generation = ++data.fadeGeneration;
    startRoutine([](AudioData& d, std::uint64_t mine) -> Routine {
        if (!d.m_audioSource) {
            co_return;
        }
        // Starts from the level the source has now, so a track caught halfway through its fade-in
        // goes down from there without a jump.
        float t = d.m_audioSource->volume;
        while (d.fadeGeneration == mine && d.m_audioSource && d.m_audioSource->volume > 0) {
            t -= d.m_fadeOutSpeed;
            d.m_audioSource->setVolume(t);
            co_await WaitSeconds{kFadeStep};
        }
        // The generation is tested again because the loop also ends when a newer fade or play has
        // taken the source over; stopping it then would silence the track just started.
        if (d.fadeGeneration == mine && d.m_audioSource && d.m_audioSource->volume == 0) {
            d.m_audioSource->stop();
            d.m_audioSource->setVolume(d.m_volume);
        }
    }(data, generation));
}

} // namespace toad
