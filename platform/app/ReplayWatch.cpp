#include "platform/app/ReplayWatch.h"

#include "platform/core/Engine.h"

#include <SDL_scancode.h>

#include <cstdio>

namespace toad {

namespace {

std::string clockText(double seconds) {
    const int whole = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

bool ReplayWatch::begin(Replay replay, Engine& host, std::string& error) {
    if (const auto why =
            ReplayPlayer::whyNotPlayable(replay, host.gameVersion(), host.contentFingerprint())) {
        error = "this replay cannot be played: " + *why;
        return false;
    }
    auto player =
        std::make_unique<ReplayPlayer>(std::move(replay), host.files(), host.scenesDir(), host.gameVersion());
    if (!player->start(error)) {
        return false;
    }
    player->skipToRunStart();
    m_player = std::move(player);
    m_speed = 1;
    m_paused = false;
    return true;
}

void ReplayWatch::frame() {
    if (!m_player || m_paused) {
        return;
    }
    for (int i = 0; i < m_speed && m_player->step(); ++i) {
    }
}

Scene& ReplayWatch::scene() {
    return m_player->engine().scene();
}

bool ReplayWatch::key(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_P:
        use(Control::Pause);
        return true;
    case SDL_SCANCODE_RIGHT:
        use(m_speed == 1 ? Control::Speed2 : Control::Speed4);
        return true;
    case SDL_SCANCODE_LEFT:
        use(m_speed == 4 ? Control::Speed2 : Control::Speed1);
        return true;
    case SDL_SCANCODE_ESCAPE:
        use(Control::Leave);
        return true;
    default:
        return false;
    }
}

bool ReplayWatch::click(Vec2 point) {
    for (const Placed& placed : layout()) {
        if (placed.rect.contains(point)) {
            use(placed.control);
            return true;
        }
    }
    // The rest of the screen belongs to the replay: a click there does nothing.
    return true;
}

void ReplayWatch::use(Control control) {
    switch (control) {
    case Control::Pause:
        m_paused = !m_paused;
        break;
    case Control::Speed1:
        m_speed = 1;
        break;
    case Control::Speed2:
        m_speed = 2;
        break;
    case Control::Speed4:
        m_speed = 4;
        break;
    case Control::Leave:
        leave();
        break;
    }
}

// Along the foot of the canvas (y up from its bottom edge), clear of the score at the top.
const std::vector<ReplayWatch::Placed>& ReplayWatch::layout() {
    static const std::vector<Placed> placed{
        {Control::Pause, {20, 16, 90, 56}},   {Control::Speed1, {130, 16, 80, 56}},
        {Control::Speed2, {220, 16, 80, 56}}, {Control::Speed4, {310, 16, 80, 56}},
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
        Renderer::OverlayControl c{placed.rect, "", false};
        switch (placed.control) {
        case Control::Pause:
            c.label = m_paused ? "\u25B6" : "\u275A\u275A";
            break;
        case Control::Speed1:
            c.label = "\u00D71";
            c.lit = m_speed == 1;
            break;
        case Control::Speed2:
            c.label = "\u00D72";
            c.lit = m_speed == 2;
            break;
        case Control::Speed4:
            c.label = "\u00D74";
            c.lit = m_speed == 4;
            break;
        case Control::Leave:
            c.label = "\u2715";
            break;
        }
        controls.push_back(c);
    }
    // The time played and in all, between the speeds and the way out: minutes and seconds read
    // alike in every language.
    controls.push_back({{420, 16, 720, 56},
                        clockText(m_player->secondsPlayed()) + " / " + clockText(m_player->seconds()),
                        false});
    return controls;
}

} // namespace toad
