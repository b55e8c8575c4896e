/*
 * Shows the story objective and moves it on from the tasks completed so far. At start the stored
 * objective is passed through afterCompletion for each story task done, stored again if it moved,
 * then put through the world texts and broken for the label. Only the label gets that last form:
 * the stored text must stay equal to the constants it is compared with.
 */
#include "delivery/Objective.h"

#include "interface/DeliveryTexts.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(Objective) {
    t.field("text", &Objective::text);
}

namespace {

// A text of 30 characters stays whole; one of 31 breaks before index 29, leaving two characters on
// the second line.
constexpr std::size_t kLongest = 30;
constexpr std::size_t kBreakAt = 29;

// In UTF-8 the bytes after a character's first have 10 as their top bits, so a Cyrillic letter of
// two bytes counts once.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::string Objective::brokenForTheLabel(const std::string& objective) {
    // Counted in characters, so that a Russian text breaks where an English one of its length would.
    std::size_t characters = 0;
    std::size_t breakAt = std::string::npos;
    for (std::size_t i = 0; i < objective.size(); ++i) {
        if (startsCharacter(objective[i])) {
            if (characters == kBreakAt) {
                breakAt = i;
            }
            ++characters;
        }
    }
    // Past this check there are at least 31 characters, so breakAt has been set; inserting at npos
    // would throw.
    if (characters <= kLongest) {
        return objective;
    }
    std::string broken = objective;
    broken.insert(breakAt, "\n");
    return broken;
}

std::string Objective::afterCompletion(const std::string& objective, const std::string& taskName) {
    if (taskName == "Help my friends" && objective == kHelpFriends) {
        return kReturn;
    }
    if (taskName == kLastTask && objective == kReturn) {
        return kEnd;
    }
    return objective;
}

void Objective::onStart() {
    Settings& s = settings();
    keys::currentObjective.initialise(s, kFirst);
    std::string objective = keys::currentObjective.get(s);
    // The order matters: with both tasks completed, the first step gives kReturn, which the second
    // needs to reach kEnd in the same pass.
    for (const char* task : {"Help my friends", kLastTask}) {
        if (keys::taskCompleted(task).get(s) != 0) {
            objective = afterCompletion(objective, task);
        }
    }
    if (objective != keys::currentObjective.get(s)) {
        keys::currentObjective.set(s, objective);
    }
    if (text) {
        text->setText(DeliveryTexts::kObjective.in(s) +
                      brokenForTheLabel(DeliveryTexts::world(s, objective)));
    }
}

} // namespace toad
