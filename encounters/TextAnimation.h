#pragma once

#include "platform/core/Component.h"

#include <optional>
#include <string>

namespace toad {

class Label;

// A typewriter on a text label: reveals the text a character at a time, and every
// `charsToSound` characters plays the typing sound through the game's sound-effects player.
class TextAnimation : public Component {
  public:
    static constexpr float kStartCharTime = 0.005f; // how fast a label types its own text at start
    static constexpr const char* kDefaultSound = "DefaultCharSound";

    float charTime = 0.05f;
    std::string charSound = kDefaultSound;
    int charsToSound = 15;
    bool anim = false;

    // Without `newText` it types out the label's current text.
    void StartAnimation(std::optional<std::string> newText = std::nullopt, float newCharTime = 0.02f,
                        const std::string& sound = kDefaultSound);
    void SetText(std::string value);
    const std::string& fullText() const { return text; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    void playTypingSound();

    Label* m_label = nullptr;
    std::string text;
    float animTime = 0;
    int lastSound = 0;
    bool m_soundMissingLogged = false;
};

} // namespace toad
