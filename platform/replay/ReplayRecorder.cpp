/*
 * Builds one session's replay in memory. begin() starts it afresh, even while recording is off;
 * after that the list of time steps serves as the clock, since its length is the current frame
 * number. Input therefore has to arrive before frameStepped() is called for the frame it belongs
 * to.
 */
#include "platform/replay/ReplayRecorder.h"

namespace toad {

void ReplayRecorder::begin(std::string scene, Random::State atLoad, std::int64_t clockTicks,
                           std::vector<RecordedSetting> settings) {
    m_replay = Replay{};
    m_replay.scene = std::move(scene);
    m_replay.atLoad = atLoad;
    // Stands in until created() reports the state the creation steps left.
    m_replay.afterCreation = atLoad;
    m_replay.clockTicks = clockTicks;
    m_replay.settings = std::move(settings);
}

void ReplayRecorder::add(InputEvent event) {
    if (!m_enabled) {
        return;
    }
    // With three steps stored the event gets frame 3, the index of the step still to come; any
    // frame the caller set is overwritten.
    event.frame = frames();
    m_replay.events.push_back(std::move(event));
}

void ReplayRecorder::input(const InputChange& change) {
    InputEvent e;
    switch (change.kind) {
    case InputChange::Kind::KeyDown:
        e.kind = InputEvent::Kind::KeyDown;
        break;
    case InputChange::Kind::KeyUp:
        e.kind = InputEvent::Kind::KeyUp;
        break;
    case InputChange::Kind::PadDown:
        e.kind = InputEvent::Kind::PadDown;
        break;
    case InputChange::Kind::PadUp:
        e.kind = InputEvent::Kind::PadUp;
        break;
    case InputChange::Kind::Swallow:
        e.kind = InputEvent::Kind::Swallow;
        break;
    }
    e.key = change.key;
    e.pad = change.pad;
    add(std::move(e));
}

void ReplayRecorder::control(InputEvent::Kind kind, const std::string& name, float at) {
    InputEvent e;
    e.kind = kind;
    e.target = name;
    e.at = at;
    add(std::move(e));
}

void ReplayRecorder::frameStepped(float step) {
    if (m_enabled) {
        m_replay.steps.push_back(step);
    }
}

// Works on a copy, so the recording carries on and can be taken again later.
Replay ReplayRecorder::take(std::string label, std::string ride, ReplayResult result) const {
    Replay replay = m_replay;
    replay.label = std::move(label);
    replay.ride = std::move(ride);
    replay.result = result;
    return replay;
}

} // namespace toad
