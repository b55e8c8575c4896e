/*
 * Fills a text on its object from `EN` or `RU` according to the stored language. Refresh reads the
 * setting and passes the chosen text to SetText, and RefreshAll repeats that for each instance in
 * the scene. The setting must therefore be written before RefreshAll is called.
 */
#include "interface/TextLocalization.h"

#include "interface/DisplayLanguage.h"
#include "platform/core/Scene.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(TextLocalization) {
    t.field("EN", &TextLocalization::EN);
    t.field("RU", &TextLocalization::RU);
    t.op("Refresh", &TextLocalization::Refresh);
    t.op("SetText", &TextLocalization::SetText);
    t.op("RefreshAll", &TextLocalization::RefreshAll);
}

void TextLocalization::onStart() {
    Refresh();
}

void TextLocalization::Refresh() {
    if (keys::language.exists(settings())) {
        m_language = keys::language.get(settings());
    } else {
        // On a first start `m_language` still holds its initial 0, which equals kEnglish, so the
        // label agrees with what is stored here.
        keys::language.set(settings(), DisplayLanguage::kEnglish);
    }
    SetText(DisplayLanguage::isRussian(m_language) ? RU : EN);
}

void TextLocalization::RefreshAll() {
    for (TextLocalization* localization : scene().componentsOf<TextLocalization>(true)) {
        localization->Refresh();
    }
}

void TextLocalization::SetText(std::string text) {
    // A Label takes precedence: on an object with both, the WorldText stays unchanged.
    if (Label* label = object().getComponent<Label>()) {
        label->setText(std::move(text));
    } else if (WorldText* worldText = object().getComponent<WorldText>()) {
        worldText->setText(std::move(text)); // a name standing on the map
    }
}

void TextLocalization::reportSceneFaults(std::vector<std::string>& faults) const {
    // Either target will do, matching the two that SetText can fill.
    if (object().getComponent<Label>() == nullptr && object().getComponent<WorldText>() == nullptr) {
        faults.push_back("object '" + object().id() +
                         "': TextLocalization has no Label on its object to fill");
    }
}

} // namespace toad
