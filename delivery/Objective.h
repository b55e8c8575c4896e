#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

class Label;

// The label of the player's story objective. It moves the story on to "Return to Pepe the Frog"
// once "Help my friends" has been completed, and to its end once the crown is delivered.
class Objective : public Component {
  public:
    static constexpr const char* kFirst = "Come to Qrerton";
    static constexpr const char* kHelpFriends =
        "Help Pepe the Frog's friends in: Zing, Big Floppa, Flark, Nand and Zlork";
    static constexpr const char* kReturn = "Return to Pepe the Frog";
    static constexpr const char* kLastTask = "A crown for Pepe";
    static constexpr const char* kEnd = "Deliver what the cities ask";

    Ref<Label> text;

    // Runs when the screen starts, after every creation step, so that a stored-value action of the
    // scene that moves the objective on at creation is already shown.
    void onStart() override;

    // What the story's objective becomes once `taskName` has been completed; the stored one when
    // that task moves nothing.
    static std::string afterCompletion(const std::string& objective, const std::string& taskName);

    // A long objective breaks once, before the character at index 29.
    static std::string brokenForTheLabel(const std::string& objective);
};

} // namespace toad
