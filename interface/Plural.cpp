/*
 * Chooses the noun form that fits a count and joins the two into one text. English needs only a
 * test for one, while Russian goes through russianForm, which looks at the last two digits.
 */
#include "interface/Plural.h"

#include "interface/DisplayLanguage.h"

namespace toad {

// The remainder is negated, not the count, because negating the smallest long long would overflow.
Plural::RussianForm Plural::russianForm(long long count) {
    // The last two digits decide; a negative count reads as its size.
    const long long lastTwo = (count < 0 ? -(count % 100) : count % 100);
    const long long last = lastTwo % 10;
    // Tested before the last digit: 111 ends in 1 but gives 11 here and so Many, while 21 passes
    // on to One.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return RussianForm::Many;
    }
    if (last == 1) {
        return RussianForm::One;
    }
    if (last >= 2 && last <= 4) {
        return RussianForm::Few;
    }
    return RussianForm::Many;
}

std::string_view Plural::noun(const Settings& settings, long long count, const CountedNoun& noun) {
    if (!DisplayLanguage::isRussian(settings)) {
        return count == 1 || count == -1 ? noun.enOne : noun.enMany;
    }
    switch (russianForm(count)) {
    case RussianForm::One:
        return noun.ruOne;
    case RussianForm::Few:
        return noun.ruFew;
    case RussianForm::Many:
        break;
    }
    return noun.ruMany;
}

std::string Plural::counted(const Settings& settings, long long count, const CountedNoun& noun) {
    return std::to_string(count) + " " + std::string(Plural::noun(settings, count, noun));
}

} // namespace toad
