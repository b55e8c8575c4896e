#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

class Label;

// The label of the player's story objective. It moves the story on to "Return to Pepe the Frog"
// once "Help my friends" has been completed.
class Objective : public Component {
  public:
    static constexpr const char* kFirst = "Come to Qrerton";
    static constexpr const char* kHelpFriends =
        "Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork";
    static constexpr const char* kReturn = "Return to Pepe the Frog";

    Ref<Label> text;

    // Runs when the screen starts, after every creation step, so that a stored-value action of the
    // scene that moves the objective on at creation is already shown.
    void onStart() override;

    // A long objective breaks once, before the character at index 29.
    static std::string brokenForTheLabel(const std::string& objective);
};

} // namespace toad
