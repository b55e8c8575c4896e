/*
 * Tracks whether the game runs, waits for a press or has lost its window, which overrides the
 * other two states.
 */
#include "platform/app/FocusPause.h"

namespace toad {

void FocusPause::windowAway() {
    m_state = State::Away;
}

void FocusPause::windowBack() {
    if (m_state == State::Away) {
        m_state = m_stepped ? State::Waiting : State::Running;
    }
}

void FocusPause::playerPause() {
    if (m_state == State::Running) {
        m_state = State::Waiting;
    }
}

bool FocusPause::pressed() {
    switch (m_state) {
    case State::Running:
        return false;
    case State::Waiting:
        m_state = State::Running;
        return true;
    case State::Away:
        // The press is spent but resumes nothing; only windowBack() leaves this state.
        return true;
    }
    return false;
}

} // namespace toad
