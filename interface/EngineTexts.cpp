/*
 * Answers the engine's requests for wording. Each notice picks one Phrase and resolves it against
 * the settings passed in, so nothing is cached and a language switch shows at the next call.
 */
#include "interface/EngineTexts.h"

#include "interface/Phrase.h"

namespace toad {

namespace {

constexpr Phrase kPaused{"Paused", "Пауза"};
constexpr Phrase kDiskFull{"Progress can't be saved: the disk is full",
                           "Прогресс не сохраняется: диск заполнен"};
constexpr Phrase kReadOnly{"The save folder is read-only: nothing will be saved this session",
                           "Папка сохранений только для чтения: в этот раз ничего не сохранится"};
constexpr Phrase kFailing{"Progress can't be saved at the moment", "Прогресс сейчас не сохраняется"};

} // namespace

std::string EngineTexts::windowTitle() const {
    return "Toad of the Dunes";
}

std::string EngineTexts::pausedNotice(const Settings& settings) const {
    return kPaused.in(settings);
}

// `None` gives an empty string, so the caller gets no text when saving works.
std::string EngineTexts::saveNotice(const Settings& settings, SaveTrouble trouble) const {
    switch (trouble) {
    case SaveTrouble::None:
        return {};
    case SaveTrouble::DiskFull:
        return kDiskFull.in(settings);
    case SaveTrouble::ReadOnly:
        return kReadOnly.in(settings);
    case SaveTrouble::Failing:
        return kFailing.in(settings);
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is left out.
    return {};
}

} // namespace toad
