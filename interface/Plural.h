#pragma once

#include <string>
#include <string_view>

namespace toad {

class Settings;

// A noun that follows a count, in its English and Russian forms. Russian has three: the one of
// 1, 21, 101 ("монета"), the few of 2 to 4, 22 to 24 ("монеты"), the many of 0, 5 to 20, 25 to
// 30, 111 ("монет").
struct CountedNoun {
    std::string_view enOne;
    std::string_view enMany;
    std::string_view ruOne;
    std::string_view ruFew;
    std::string_view ruMany;
};

// Counts the game prints ("1 coin", "5 coins"; "1 монета", "2 монеты", "5 монет"): every count
// shown with a noun goes through here, so no screen glues a number to one fixed form.
class Plural {
  public:
    enum class RussianForm { One, Few, Many };

    static constexpr CountedNoun kCoins{"coin", "coins", "монета", "монеты", "монет"};
    static constexpr CountedNoun kItems{"item", "items", "предмет", "предмета", "предметов"};

    static RussianForm russianForm(long long count);
    // The noun's form after `count` in the stored language.
    static std::string_view noun(const Settings& settings, long long count, const CountedNoun& noun);
    // The count and its noun: "21 монета".
    static std::string counted(const Settings& settings, long long count, const CountedNoun& noun);
};

} // namespace toad
