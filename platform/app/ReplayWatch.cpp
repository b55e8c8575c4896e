/*
 * Drives a ReplayPlayer at a chosen speed and describes the control bar to draw over it. Holding
 * m_player means a watch is on: begin() makes it, and leaving by key or click destroys it together
 * with its engine and scene. Keys and clicks change the same m_speed and m_paused, which frame()
 * and bar() read. scene() may be called only while a watch is active.
 */
#include "platform/app/ReplayWatch.h"

#include "platform/core/Engine.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cstdio>

namespace toad {

namespace {

// The fraction is cut off, so 75.9 seconds gives "1:15". Minutes do not roll over into hours: 3725
// seconds gives "62:05".
std::string clockText(double seconds) {
    const int whole = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

bool ReplayWatch::begin(Replay replay, Engine& host, std::string& error) {
    // A failed start assigns null, which also ends a watch that was already on.
    m_player = ReplayPlayer::startedAtRun(std::move(replay), host, error);
    m_speed = 1;
    m_paused = false;
    return m_player != nullptr;
}

void ReplayWatch::frame() {
    if (!m_player || m_paused) {
        return;
    }
    // At speed 4 with two frames left, two are played and the false from step() ends the loop.
    for (int i = 0; i < m_speed && m_player->step(); ++i) {
    }
}

Scene& ReplayWatch::scene() {
    return m_player->engine().scene();
}

void ReplayWatch::key(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_P:
        m_paused = !m_paused;
        break;
    case SDL_SCANCODE_RIGHT:
        m_speed = std::min(m_speed * 2, kFastest);
        break;
    case SDL_SCANCODE_LEFT:
        // Halving 1 gives 0, at which frame() would play nothing, so the speed is held at 1.
        m_speed = std::max(m_speed / 2, 1);
        break;
    case SDL_SCANCODE_ESCAPE:
        leave();
        break;
    default:
        break;
    }
}

void ReplayWatch::click(Vec2 point) {
    for (const Placed& placed : layout()) {
        if (placed.rect.contains(point)) {
            use(placed);
            return;
        }
    }
}

void ReplayWatch::use(const Placed& placed) {
    switch (placed.control) {
    case Control::Pause:
        m_paused = !m_paused;
        break;
    case Control::Speed:
        m_speed = placed.speed;
        break;
    case Control::Leave:
        leave();
        break;
    }
}

// Along the foot of the canvas (y up from its bottom edge), clear of the score at the top.
const std::vector<ReplayWatch::Placed>& ReplayWatch::layout() {
    // click() and bar() both read this table, so a control is hit where it is drawn. Rects are x,
    // y, width, height: the first speed spans 130 to 210 and the next starts at 220, so no two
    // overlap.
    static const std::vector<Placed> placed{
        {Control::Pause, {20, 16, 90, 56}},     {Control::Speed, {130, 16, 80, 56}, 1},
        {Control::Speed, {220, 16, 80, 56}, 2}, {Control::Speed, {310, 16, 80, 56}, kFastest},
        {Control::Leave, {1170, 16, 90, 56}},
    };
    return placed;
}

std::vector<Renderer::OverlayControl> ReplayWatch::bar() const {
    std::vector<Renderer::OverlayControl> controls;
    if (!m_player) {
        return controls;
    }
    controls.push_back({{0, 8, 1280, 72}, "", false}); // the band the bar stands on
    for (const Placed& placed : layout()) {
        switch (placed.control) {
        case Control::Pause:
            // The label shows what a press will do: play while paused, pause while playing.
            controls.push_back({placed.rect, m_paused ? "\u25B6" : "\u275A\u275A", false});
            break;
        case Control::Speed:
            controls.push_back(
                {placed.rect, "\u00D7" + std::to_string(placed.speed), m_speed == placed.speed});
            break;
        case Control::Leave:
            controls.push_back({placed.rect, "\u2715", false});
            break;
        }
    }
    // The time played and in all, between the speeds and the way out: minutes and seconds read
    // alike in every language.
    controls.push_back({{420, 16, 720, 56},
                        clockText(m_player->secondsPlayed()) + " / " + clockText(m_player->seconds()),
                        false});
    return controls;
}

} // namespace toad
