#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

// Shows on the label of its object a fixed text (useConst), the stored string under the key
// varVal (useVar), or a random pick from `variations`, in that order of precedence; it picks when
// the object starts and at every ChangeText.
//
// `variationsRU` holds the Russian forms of the variations, entry by entry: while the stored
// language is Russian, a pick shows the Russian form where there is one.
class RandomTextSelector : public Component {
  public:
    bool useConst = false;
    std::string CONST_VAL;
    bool useVar = false;
    std::string varVal;
    int usedVariation = 0;
    std::vector<std::string> variations;
    std::vector<std::string> variationsRU;

    // A non-empty text is shown at once and becomes the key of the stored string shown from then on.
    void ChangeText(std::string newStr);
    // The fixed text, shown from the next ChangeText on.
    void SetToConst(std::string s);
    void SetStr(std::string s);

    void onStart() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    void showRandomVariation();

    bool m_warnedEmpty = false;
};

} // namespace toad
