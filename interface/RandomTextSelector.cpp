/*
 * Chooses a text for the Label on its object. Starting calls ChangeText with an empty string,
 * which means "choose by the flags": the constant, then the stored string, then a random
 * variation. Every branch ends in SetStr, the one place that touches the label.
 */
#include "interface/RandomTextSelector.h"

#include "interface/DisplayLanguage.h"
#include "interface/TextLocalization.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(RandomTextSelector) {
    t.field("useConst", &RandomTextSelector::useConst);
    t.field("CONST_VAL", &RandomTextSelector::CONST_VAL);
    t.field("useVar", &RandomTextSelector::useVar);
    t.field("varVal", &RandomTextSelector::varVal);
    t.field("usedVariation", &RandomTextSelector::usedVariation);
    t.field("variations", &RandomTextSelector::variations);
    t.field("variationsRU", &RandomTextSelector::variationsRU);
    t.op("ChangeText", &RandomTextSelector::ChangeText, std::string());
    t.op("SetToConst", &RandomTextSelector::SetToConst);
    t.op("SetStr", &RandomTextSelector::SetStr);
}

void RandomTextSelector::onStart() {
    ChangeText({});
}

void RandomTextSelector::ChangeText(std::string newStr) {
    if (!newStr.empty()) {
        // `useConst` is left as it is, so if it is set, the next empty call shows the constant
        // again and not the stored string.
        useVar = true;
        // Copied before the move below, which may leave `newStr` empty.
        varVal = newStr;
        SetStr(std::move(newStr));
    } else if (useConst) {
        SetStr(CONST_VAL);
    } else if (useVar) {
        SetStr(settings().getString(varVal));
    } else {
        showRandomVariation();
    }
}

void RandomTextSelector::showRandomVariation() {
    if (variations.empty()) {
        // Warns once per component, since ChangeText can be called repeatedly.
        if (!m_warnedEmpty) {
            log().warning("RandomTextSelector on '" + object().name() +
                          "': no variations to pick from, the label stays empty");
            m_warnedEmpty = true;
        }
        SetStr({});
        return;
    }
    // The result is used as an index without a check, so the upper bound has to be exclusive:
    // three variations allow 0 to 2.
    usedVariation = random().range(0, static_cast<int>(variations.size()));
    const auto index = static_cast<std::size_t>(usedVariation);
    // The Russian list may be shorter: with three variations and two Russian forms, index 2 falls
    // back to `variations[2]`.
    const bool russian = DisplayLanguage::isRussian(settings()) && index < variationsRU.size();
    SetStr(russian ? variationsRU[index] : variations[index]);
}

// Nothing in this class clears `useConst` again, so the constant outranks the other sources from
// here on, except for a non-empty ChangeText.
void RandomTextSelector::SetToConst(std::string s) {
    CONST_VAL = std::move(s);
    useConst = true;
}

void RandomTextSelector::SetStr(std::string s) {
    if (Label* label = object().getComponent<Label>()) {
        label->setText(std::move(s));
    }
}

void RandomTextSelector::reportSceneFaults(std::vector<std::string>& faults) const {
    const std::string at = "object '" + object().id() + "': RandomTextSelector ";
    if (object().getComponent<Label>() == nullptr) {
        faults.push_back(at + "has no Label on its object to fill");
    }
    // Either flag keeps ChangeText away from the random pick, so an empty list is a fault only
    // when both are off.
    if (!useConst && !useVar && variations.empty()) {
        faults.push_back(at + "has no variations and neither useConst nor useVar");
    }
}

} // namespace toad
