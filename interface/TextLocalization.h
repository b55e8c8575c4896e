#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

// Shows the English or the Russian text of a label, in the display language (DisplayLanguage).
// It goes on the object of the Label it fills and shows its text when it starts; a language
// switch in the scene data writes "Language" and calls RefreshAll.
class TextLocalization : public Component {
  public:
    std::string EN;
    std::string RU;

    // Reads the stored language (storing English when none is stored yet) and shows its text.
    void Refresh();
    void SetText(std::string text);
    // Refresh of every localized label of the scene, shown or hidden: what a language switch calls,
    // so a label added to any screen follows the switch without being listed in it.
    void RefreshAll();

    // The language the label shows, as DisplayLanguage reads it.
    int shownLanguage() const { return m_language; }

    void onStart() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    int m_language = 0;
};

} // namespace toad
