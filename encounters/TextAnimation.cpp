#include "encounters/TextAnimation.h"

#include "interface/AudioManager.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace toad {

TOAD_COMPONENT(TextAnimation) {
    t.field("charTime", &TextAnimation::charTime);
    t.field("charSound", &TextAnimation::charSound);
    t.field("charsToSound", &TextAnimation::charsToSound);
    t.field("anim", &TextAnimation::anim);

    t.op("SetText", &TextAnimation::SetText);
}

namespace {

// Lengths count 16-bit text units, as the typewriter's timing was tuned on them: a Latin or
// Cyrillic letter is one, a character beyond the basic plane (an emoji) two.
int unitsOf(unsigned char lead) {
    return lead >= 0xF0 ? 2 : 1;
}
bool startsCharacter(unsigned char byte) {
    return (byte & 0xC0) != 0x80;
}

int textUnits(const std::string& utf8) {
    int units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (startsCharacter(byte)) {
            units += unitsOf(byte);
        }
    }
    return units;
}

// The first `units` text units of the text, never splitting a character's bytes.
std::string firstUnits(const std::string& utf8, int units) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (startsCharacter(byte)) {
            if (units <= 0) {
                break;
            }
            units -= unitsOf(byte);
        }
        ++at;
    }
    return utf8.substr(0, at);
}

} // namespace

void TextAnimation::onCreate() {
    m_label = object().getComponent<Label>();
}

void TextAnimation::onStart() {
    // A label shown for the first time to type a given text (a dialogue line) keeps that text;
    // only a label left to itself types out its own.
    if (!anim) {
        StartAnimation(std::nullopt, kStartCharTime, kDefaultSound);
    }
}

void TextAnimation::StartAnimation(std::optional<std::string> newText, float newCharTime,
                                   const std::string& sound) {
    charSound = sound;
    charTime = newCharTime;
    lastSound = 0;
    animTime = 0;
    text = newText ? std::move(*newText) : m_label != nullptr ? m_label->text : std::string();
    anim = true;
}

void TextAnimation::SetText(std::string value) {
    if (m_label != nullptr) {
        m_label->setText(std::move(value));
    }
}

void TextAnimation::onFrame() {
    if (!anim) {
        return;
    }
    animTime += time().deltaTime;
    const int shown = charTime > 0 ? roundHalfEven(animTime / charTime) : textUnits(text) + 1;
    if (shown > textUnits(text)) {
        anim = false;
        SetText(text);
        return;
    }
    SetText(firstUnits(text, shown));
    if (shown - lastSound >= charsToSound) {
        lastSound = shown;
        playTypingSound();
    }
}

void TextAnimation::playTypingSound() {
    AudioManager* player = AudioManager::m_instance.get();
    if (player == nullptr) {
        // Once per label: a missing player would otherwise fill the log at every few letters.
        if (!m_soundMissingLogged) {
            log().error("Didnt find sound");
            m_soundMissingLogged = true;
        }
        return;
    }
    player->PlaySFX(charSound);
}

} // namespace toad
